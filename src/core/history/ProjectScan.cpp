#include "core/history/ProjectScan.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "platform/Volumes.h"

namespace lumvane::ProjectScan {
namespace {

// A linked worktree's ".git" is a file that names a folder inside the main repository's.
std::optional<Project> repositoryAt(const QString& folder)
{
    constexpr QStringView prefix = u"gitdir: ";
    constexpr qint64 longestLink = 8192;
    const QString link = QString::fromUtf8(Files::read(Paths::join(folder, ".git"), 0, longestLink).value_or(""));
    const qsizetype end = link.indexOf("/.git/worktrees/");
    if (!link.startsWith(prefix.toString() + u'/') || end < 0)
        return Project{folder, true};
    const QString main = link.first(end).sliced(prefix.size());
    return Files::exists(main) ? std::optional(Project{Paths::resolved(main), true}) : std::nullopt;
}

std::optional<QString> pathOf(const std::optional<Project>& project)
{
    return project ? std::optional(project->path) : std::nullopt;
}

} // namespace

std::optional<Project> project(const QString& folder, const QString& home)
{
    const QString homePath = Paths::resolved(home);
    const QString target = Paths::resolved(folder);
    if (!target.startsWith(homePath + u'/') && !Volumes::contain(target))
        return std::nullopt;
    for (QString current = target; current != homePath && current.size() > 1; current = Paths::parent(current)) {
        if (Files::exists(Paths::join(current, ".git")))
            return repositoryAt(current);
    }
    if (target.contains("/.") || !Files::exists(target))
        return std::nullopt;
    return Project{target, false};
}

std::optional<QString> projectPath(const QString& folder)
{
    return pathOf(project(folder, Paths::home()));
}

QString withoutWorktree(const QString& path)
{
    return path.section("/.claude/worktrees/", 0, 0);
}

std::optional<QString> root(const QString& folder, const QString& home)
{
    return pathOf(project(withoutWorktree(folder), home));
}

} // namespace lumvane::ProjectScan
