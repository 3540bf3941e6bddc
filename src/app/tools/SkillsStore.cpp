/*
 * Scans the disk for skills and links chosen ones, both on a worker, and publishes the results
 * through callbacks in `m_scope`. A share ends with a notice and a new scan, so that the inventory
 * shows the links just made.
 */
#include "app/tools/SkillsStore.h"

#include "base/Lists.h"
#include "base/Names.h"
#include "base/Paths.h"

namespace lumvane {
namespace {

// Gives the sentences that say how it went.
QString shareAll(const QList<Skills::Skill>& skills, const QString& home)
{
    qsizetype linked = 0;
    QStringList conflicts;
    QString failure;
    for (const Skills::Skill& skill : skills) {
        try {
            const Skills::Report report = Skills::share(skill.name, home);
            linked += report.linked.size();
            conflicts += Lists::mapped(report.conflicts, Paths::abbreviatingHome);
        } catch (const std::exception& error) {
            // What was linked before the failure still counts. If the first skill links one folder
            // and the second fails, the notice reads "Linked 1 folder. Couldn't finish", then the
            // second's name and the reason.
            failure = Names::shown(skill.name) + ": " + describe(error);
            break;
        }
    }

    QString notice = "Linked " + QString::number(linked) + (linked == 1 ? " folder." : " folders.");
    if (!conflicts.isEmpty())
        notice += " Left alone, because a different skill has the same name: " + conflicts.join(", ") + u'.';
    if (!failure.isEmpty())
        notice += " Couldn't finish " + failure;
    return notice;
}

} // namespace

void SkillsStore::load(std::function<void()> then)
{
    m_scope.run(background([home = Paths::home()] { return Skills::scan(home); }),
                [this, then = std::move(then)](const Skills::Inventory& found) {
                    // Set before `then` is called, so that it can read the new inventory; a scan
                    // that fails doesn't call it.
                    m_inventory = found;
                    if (then)
                        then();
                });
}

void SkillsStore::share(const QList<Skills::Skill>& skills)
{
    if (skills.isEmpty() || sharing())
        return;
    m_sharing = true;
    m_notice = QString();
    m_scope.run(background([skills, home = Paths::home()] { return shareAll(skills, home); }),
                [this](const QString& notice) {
                    // `shareAll` turns a skill's exception into part of its notice, so this is
                    // reached, and sharing allowed again, after a failed skill too.
                    m_sharing = false;
                    m_notice = notice;
                    load();
                });
}

} // namespace lumvane
