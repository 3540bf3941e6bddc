/*
 * Asks git which worktrees belong to a repository and du how much folders take on disk, and turns
 * their output into records. repositories() queries git for each path, has the listing parsed
 * field by field, and uses the common git directory to recognise a repository that it has already
 * met. A program that fails or runs out of time yields an empty result here, not an exception.
 */
#include "core/worktrees/WorktreeInventory.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/LumvaneHome.h"
#include "core/git/Git.h"
#include "core/worktrees/WorktreesLog.h"

#include <QFileInfo>

namespace lumvane::WorktreeInventory {
namespace {

struct Configuration {
    struct Repo {
        QString path;
        LUMVANE_RECORD(Repo, path)
    };
    struct Machine {
        std::optional<QList<Repo>> repos;
        std::optional<QString> repo;
        LUMVANE_RECORD(Machine, repos, repo)
    };

    Machine machine;
    LUMVANE_RECORD(Configuration, machine)
};

WorktreeRepo repository(const QString& path)
{
    // Without a folder, git would answer for wherever the application was started.
    if (path.isEmpty())
        return {path};
    const Git git{.folder = path, .timeout = 30s};
    // Git may answer with a path relative to the folder, such as ".git", which couldn't be
    // compared between repositories; hence the absolute format.
    auto common = git.output({"rev-parse", "--path-format=absolute", "--git-common-dir"});
    const auto listing = git.output({"worktree", "list", "--porcelain", "-z"});
    if (!common || !listing)
        return {path};
    // Just the newline that git adds is cut, not all white space, which could belong to the
    // folder's name.
    if (common->endsWith(u'\n'))
        common->chop(1);
    const auto entries = parseWorktrees(*listing);
    // Git lists the main worktree first, so the record gets its path even when `path` was a linked
    // worktree or a subfolder.
    return {entries.isEmpty() ? path : entries.first().path, canonical(*common), entries};
}

// Other keys are passed over. A detached worktree has no "branch" field and so keeps the default
// name. "refs/heads/feature/x" becomes "feature/x".
void apply(const QString& key, const QString& value, WorktreeEntry& entry)
{
    static const QString heads = "refs/heads/";
    if (key == "branch") {
        entry.branch = value.startsWith(heads) ? value.sliced(heads.size()) : value;
    } else if (key == "HEAD") {
        entry.head = value.left(8);
    } else if (key == "locked") {
        entry.locked = true;
    } else if (key == "prunable") {
        entry.prunable = true;
    } else if (key == "bare") {
        entry.bare = true;
        entry.branch = WorktreeEntry::bareBranch;
    }
}

std::optional<Subprocess::Output> tryRun(const QString& program, const QStringList& arguments, Duration timeout)
{
    try {
        return Subprocess::run(program, arguments, {.timeout = timeout});
    } catch (const Failure&) {
        return std::nullopt;
    }
}

} // namespace

QStringList configuredPaths()
{
    const auto text = Files::read(LumvaneHome::path("config.json"));
    const auto configuration = Json::tryRead<Configuration>(text.value_or(""));
    if (!configuration) {
        // Only text that was there but didn't parse is logged; a file that couldn't be read passes
        // in silence.
        if (text)
            qCDebug(worktreesLog) << "Worktree inventory: skipped a configuration that doesn't read: config.json";
        return {};
    }
    const auto& [repos, repo] = configuration->machine;
    QStringList paths = repos ? Lists::mapped(*repos, &Configuration::Repo::path) : QStringList();
    if (repo)
        paths.append(*repo);
    return paths;
}

QList<WorktreeRepo> repositories(const QStringList& paths)
{
    QList<WorktreeRepo> found;
    for (const QString& path : paths) {
        const WorktreeRepo repo = repository(path);
        // Two worktrees of one repository share the common directory, so the second is dropped.
        // Folders without one can't be compared and are all kept.
        if (!repo.commonDirectory || !Lists::find(found, &WorktreeRepo::commonDirectory, repo.commonDirectory))
            found.append(repo);
    }
    return found;
}

QList<WorktreeEntry> parseWorktrees(const QString& text)
{
    QList<WorktreeEntry> entries;
    for (const QString& field : text.split(QChar::Null, Qt::SkipEmptyParts)) {
        // "worktree /srv/a b" gives the key "worktree" and the value "/srv/a b", as only the first
        // space separates. A bare word such as "locked" gives an empty value. Fields belong to the
        // last "worktree" before them.
        const QString key = field.section(u' ', 0, 0);
        const QString value = field.mid(key.size() + 1);
        if (key == "worktree")
            entries.append({value});
        else if (!entries.isEmpty())
            apply(key, value, entries.last());
    }
    return entries;
}

std::optional<qint64> diskBytes(const QString& path, bool excludingGit, const QStringList& excluding)
{
    const auto sizes = diskUsage({path}, excludingGit ? QStringList{".git"} + excluding : excluding, 180s);
    return sizes.isEmpty() ? std::nullopt : std::optional(sizes.first());
}

QMap<QString, qint64> diskUsage(const QStringList& paths, const QStringList& excluding, Duration timeout)
{
    if (paths.isEmpty())
        return {};
    // One total for each path, in units of 1024 bytes, ended by a null character so that a newline
    // in a name does no harm.
    QStringList arguments{"-sk", "--null"};
    for (const QString& name : excluding)
        arguments.append("--exclude=" + name);

    // A folder that du couldn't read whole, or that is gone, would make any total a guess.
    const auto listing = output("/usr/bin/du", arguments << "--" << paths, timeout);
    QMap<QString, qint64> sizes;
    for (const QString& line : listing.value_or("").split(QChar::Null, Qt::SkipEmptyParts)) {
        bool valid = false;
        // "12", a tab and "/srv/a" become 12288 bytes for "/srv/a". The path is all that follows
        // the first tab, so it may contain tabs itself.
        const qint64 blocks = line.section(u'\t', 0, 0).toLongLong(&valid);
        if (valid)
            sizes.insert(line.section(u'\t', 1), blocks * 1024);
    }
    return sizes;
}

QString canonical(const QString& path)
{
    // Qt returns an empty string for a path that doesn't exist.
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? path : real;
}

std::optional<QString> output(const QString& program, const QStringList& arguments, Duration timeout)
{
    const auto result = tryRun(program, arguments, timeout);
    return result && result->status == 0 ? std::optional(result->stdout) : std::nullopt;
}

} // namespace lumvane::WorktreeInventory
