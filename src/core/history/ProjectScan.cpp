/*
 * Maps a working folder to its project and picks single strings out of partly read JSON files. A
 * folder is resolved, must lie under home or on a volume, and is then walked upward to the nearest
 * ".git", whose link may lead on to a main checkout. The text helpers read a bounded piece of a
 * file and search it as raw text, so a record that is cut off can still yield a value.
 */
#include "core/history/ProjectScan.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Lines.h"
#include "base/Paths.h"
#include "core/history/HistoryFiles.h"
#include "platform/Volumes.h"

namespace lumvane::ProjectScan {
namespace {

// A linked worktree's ".git" is a file that names a folder inside the main repository's.
std::optional<Project> repositoryAt(const QString& folder)
{
    constexpr QStringView prefix = u"gitdir: ";
    constexpr qint64 longestLink = 8192;
    const QByteArray bytes = Files::read(Paths::join(folder, ".git"), 0, longestLink).value_or("");
    // A link that isn't UTF-8 can't be followed: the folder itself is the repository.
    const QString link = bytes.isValidUtf8() ? QString::fromUtf8(bytes) : QString();
    const qsizetype end = link.indexOf("/.git/worktrees/");
    if (!link.startsWith(prefix.toString() + u'/') || end < 0)
        return Project{folder, true};
    // "gitdir: /src/app/.git/worktrees/fix" has its mark at 16, so the first 16 characters without
    // the 8 of the prefix leave "/src/app".
    const QString main = link.first(end).sliced(prefix.size());
    // A worktree whose main checkout is gone gives no project, not the worktree's own folder.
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
    // Home itself is not tested, so a ".git" there doesn't turn everything beneath it into one
    // project.
    for (QString current = target; current != homePath && current.size() > 1; current = Paths::parent(current)) {
        if (Files::exists(Paths::join(current, ".git")))
            return repositoryAt(current);
    }
    // This comes after the walk, so a repository inside a hidden folder still counts, while a
    // plain folder there doesn't.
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
    // Cutting the path first lets a worktree that no longer exists lead to its project.
    return pathOf(project(withoutWorktree(folder), home));
}

std::optional<QString> text(const QString& file, From from, qint64 bytes)
{
    // With 100 bytes in the file and 64 wanted, reading starts at 36; a shorter file is read from
    // 0.
    const qint64 offset = from == From::end ? std::max<qint64>(Files::size(file).value_or(0) - bytes, 0) : 0;
    const QByteArray content = Files::read(file, offset, bytes).value_or(QByteArray());
    return content.isEmpty() ? std::nullopt : std::optional(QString::fromUtf8(QByteArrayView(content)));
}

std::optional<QString> value(const QString& key, const QString& text, From from)
{
    const QString needle = u'"' + key + "\":";
    const qsizetype found = from == From::end ? text.lastIndexOf(needle) : text.indexOf(needle);
    if (found < 0)
        return std::nullopt;
    QStringView rest = QStringView(text).sliced(found + needle.size());
    while (rest.startsWith(u' '))
        rest = rest.sliced(1);
    if (!rest.startsWith(u'"'))
        return std::nullopt;
    // An escape is stepped over together with the character after it, so the quote in "a\"b"
    // doesn't end the string.
    for (qsizetype end = 1; end < rest.size(); end += rest[end] == u'\\' ? 2 : 1) {
        if (rest[end] == u'"')
            return Json::tryRead<QString>(rest.first(end + 1).toUtf8());
    }
    return std::nullopt;
}

QString piSessions(const QString& home, const Environment& environment)
{
    const auto folderIn = [&](const char* variable) {
        return HistoryFiles::expanding(Lines::trimmed(environment.value(variable)), home);
    };
    if (const QString sessions = folderIn("PI_CODING_AGENT_SESSION_DIR"); !sessions.isEmpty())
        return sessions;
    const QString data = folderIn("PI_CODING_AGENT_DIR");
    return Paths::join(data.isEmpty() ? Paths::join(home, ".pi/agent") : data, "sessions");
}

} // namespace lumvane::ProjectScan
