#include "core/skills/Skills.h"

#include "base/Failure.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/ThreadRule.h"
#include "platform/Trash.h"

#include <filesystem>

namespace lumvane::Skills {
namespace {

namespace fs = std::filesystem;

constexpr int mostLinks = 40;

void check(std::error_code error, const char* verb, const QString& path)
{
    if (error) {
        throw Failure(
            QString("Couldn't %1 %2: %3.").arg(verb, Paths::abbreviatingHome(path), qt_error_string(error.value())));
    }
}

// As it is stored, where Qt would make it absolute. Empty for what is no link.
QString destination(const QString& link)
{
    std::error_code error;
    return QString::fromStdString(fs::read_symlink(link.toStdString(), error).string());
}

void makeLink(const QString& link, const QString& target)
{
    Files::makeFolder(Paths::parent(link));
    std::error_code error;
    fs::create_directory_symlink(target.toStdString(), link.toStdString(), error);
    check(error, "link", link);
}

// Replaces nothing, and also moves to another disk.
void moveFolder(const QString& from, const QString& to)
{
    if (Files::exists(to) || Files::isLink(to))
        check(std::make_error_code(std::errc::file_exists), "create", to);
    Files::makeFolder(Paths::parent(to));
    std::error_code error;
    fs::rename(from.toStdString(), to.toStdString(), error);
    if (error == std::errc::cross_device_link) {
        const auto whole = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
        fs::copy(from.toStdString(), to.toStdString(), whole, error);
        Files::removeTree(error ? to : from);
    }
    check(error, "move", from);
}

// Where the entry itself lies: links are resolved, but not the one that it may be.
QString location(const QString& entry)
{
    return Paths::join(Paths::resolved(Paths::parent(entry)), Paths::lastComponent(entry));
}

// The shared entry and all that it leads through to the skill's folder. Replacing any of them would lose the skill.
QStringList chainFrom(const QString& sharedSkill)
{
    QStringList chain{location(sharedSkill)};
    while (Files::isLink(chain.last()) && chain.size() <= mostLinks) {
        const QString next = destination(chain.last());
        chain.append(location(next.startsWith(u'/') ? next : Paths::join(Paths::parent(chain.last()), next)));
    }
    return chain << Paths::resolved(sharedSkill);
}

// False when no agent has the skill.
bool bringIn(const QString& sharedSkill, const QString& home, const QList<Agent>& agents)
{
    QStringList sources;
    for (const Agent& agent : agents) {
        for (const QString& folder : agent.folders)
            sources.append(Paths::join(Paths::join(home, folder), Paths::lastComponent(sharedSkill)));
    }
    sources = Lists::filtered(sources, isSkill);
    if (const auto folder = Lists::first(sources, isRealFolder)) {
        moveFolder(*folder, sharedSkill);
        makeLink(*folder, sharedSkill);
    } else if (!sources.isEmpty()) {
        makeLink(sharedSkill, Paths::resolved(sources.first()));
    }
    return !sources.isEmpty();
}

// The sorted relative paths of a folder's files; nothing when some of it can't be listed.
std::optional<QStringList> files(const QString& folder)
{
    const fs::path root = Paths::resolved(folder).toStdString();
    QStringList paths;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code brokenLink;
        if (entry->exists(brokenLink) && !entry->is_directory(brokenLink))
            paths.append(QString::fromStdString(entry->path().lexically_relative(root).string()));
    }
    paths.sort();
    return error ? std::nullopt : std::optional(paths);
}

// A shared skill whose files are links into an entry looks just like that entry, which has the only copy of them.
bool holdsFilesOf(const QString& entry, const QString& sharedSkill)
{
    const QString folder = Paths::resolved(entry);
    return std::ranges::any_of(files(sharedSkill).value_or(QStringList()), [&](const QString& path) {
        return Paths::isWithin(Paths::resolved(Paths::join(sharedSkill, path)), folder);
    });
}

void linkEntry(const QString& entry, const QString& sharedSkill, Report& report)
{
    if (destination(entry) == sharedSkill || chainFrom(sharedSkill).contains(location(entry)))
        return;

    if (Files::isLink(entry) && (!Files::exists(entry) || Paths::resolved(entry) == Paths::resolved(sharedSkill))) {
        Files::removeTree(entry);
    } else if (isRealFolder(entry) && same(entry, sharedSkill) && !holdsFilesOf(entry, sharedSkill)) {
        Trash::take(entry);
        report.trashed.append(entry);
    } else if (Files::exists(entry)) {
        report.conflicts.append(entry);
        return;
    }
    makeLink(entry, sharedSkill);
    report.linked.append(entry);
}

} // namespace

Report share(const QString& name, const QString& home, const QList<Agent>& agents)
{
    CALLED_ON(worker);
    const QString sharedSkill = Paths::join(Paths::join(home, shared), name);
    const QList<Agent> here = present(home, agents);
    if (!isSkill(sharedSkill) && !bringIn(sharedSkill, home, here))
        return {};

    Report report;
    for (const Agent& agent : here) {
        if (const auto folder = agent.linkFolder())
            linkEntry(Paths::join(Paths::join(home, *folder), name), sharedSkill, report);
    }
    return report;
}

bool isRealFolder(const QString& path)
{
    return !Files::isLink(path) && Files::exists(path);
}

bool same(const QString& left, const QString& right)
{
    const auto paths = files(left);
    return paths && paths == files(right) && std::ranges::all_of(*paths, [&](const QString& path) {
               const auto content = Files::read(Paths::join(left, path));
               return content && content == Files::read(Paths::join(right, path));
           });
}

} // namespace lumvane::Skills
