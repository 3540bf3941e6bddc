/*
 * Sorts running terminals, outside sessions and past conversations into one group for each
 * project. group() starts with the known projects, finds the project of each session's folder
 * through the given lookup, and then names and ranks the groups. Sessions without a project share
 * the group with the empty path. Running sessions are placed before past ones, because their ids
 * decide which past ones are left out.
 */
#include "core/history/ProjectSessions.h"

#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "core/link/TerminalLabels.h"

namespace lumvane {
namespace {

std::optional<QString> folderOf(const RuntimeTerminal& terminal)
{
    if (const auto worktree = terminal.label(TerminalLabels::worktree))
        return worktree;
    // The terminal's own folder comes before that of its foreground process; without either there
    // is no folder.
    return terminal.cwd || !terminal.foreground ? terminal.cwd : terminal.foreground->cwd;
}

// Projects whose folders have the same name are told apart by their parents.
void giveNames(QMap<QString, ProjectSessions>& groups)
{
    QHash<QString, int> uses;
    for (const QString& path : groups.keys())
        ++uses[Paths::lastComponent(path)];
    for (const auto& [path, group] : groups.asKeyValueRange()) {
        const QString base = Paths::lastComponent(path);
        group.path = path;
        if (path.isEmpty())
            group.name = "Other sessions";
        else
            group.name = uses[base] > 1 ? QString(Paths::lastComponent(Paths::parent(path)) + u'/' + base) : base;
    }
}

} // namespace

QDateTime ProjectSessions::lastUsed() const
{
    // An empty optional is less than one with a value, so members without a date never displace a
    // real one.
    std::optional<QDateTime> latest;
    for (const RuntimeTerminal& terminal : terminals)
        latest = std::max(latest, terminal.created());
    for (const ClaudeSession& session : outside)
        latest = std::max(latest, session.startedAt);
    for (const PastSession& session : past)
        latest = std::max(latest, std::optional(session.lastUsed));
    static const QDateTime distantPast(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); // before any real date
    return latest.value_or(distantPast);
}

QSet<QString> ProjectSessions::folders() const
{
    QSet<QString> folders;
    for (const RuntimeTerminal& terminal : terminals)
        folders << folderOf(terminal).value_or(QString());
    for (const ClaudeSession& session : outside)
        folders << session.cwd.value_or(QString());
    for (const PastSession& session : past)
        folders << session.folder;
    // Members without a folder have added an empty string, which is taken out once here.
    folders.remove(QString());
    return folders;
}

QList<ProjectSessions> ProjectSessions::group(const QList<RuntimeTerminal>& terminals,
                                              const QList<ClaudeSession>& outside, const QList<PastSession>& past,
                                              const QStringList& projects, const Lookup& project)
{
    // Known projects are entered first, so they appear even without sessions.
    QMap<QString, ProjectSessions> groups;
    for (const QString& path : projects)
        groups.insert(path, {});
    // Thousands of sessions share a few folders.
    QHash<QString, ProjectSessions*> byFolder;
    const auto groupFor = [&](const std::optional<QString>& folder) -> ProjectSessions& {
        if (!folder)
            return groups[QString()];
        // The lookup runs once per folder. The pointers stay valid while groups are added, as the
        // map's nodes don't move.
        ProjectSessions*& known = byFolder[*folder];
        if (!known)
            known = &groups[project(*folder).value_or(QString())];
        return *known;
    };

    QSet<QString> live;
    for (const RuntimeTerminal& terminal : terminals) {
        groupFor(folderOf(terminal)).terminals.append(terminal);
        if (const auto id = terminal.conversationID())
            live.insert(*id);
    }
    for (const ClaudeSession& session : outside) {
        groupFor(session.cwd).outside.append(session);
        live.insert(session.sessionID);
    }
    for (const PastSession& session : past) {
        // A resumed conversation is shown as running, not a second time as past.
        if (!live.contains(session.id))
            groupFor(session.folder).past.append(session);
    }
    // This also sets each group's path, which the ranks below use as their key.
    giveNames(groups);

    // True ranks above false, so the group without a path comes last whatever its date. Then the
    // later date wins, and equal dates fall back to the path.
    QHash<QString, std::pair<bool, QDateTime>> ranks;
    for (const ProjectSessions& group : std::as_const(groups))
        ranks.insert(group.path, {!group.path.isEmpty(), group.lastUsed()});
    return Lists::sorted(groups.values(), [&](const auto& left, const auto& right) {
        const auto& first = ranks[left.path];
        const auto& second = ranks[right.path];
        return first != second ? first > second : Strings::plainlyBefore(left.path, right.path);
    });
}

} // namespace lumvane
