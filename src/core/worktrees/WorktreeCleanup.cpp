#include "core/worktrees/WorktreeCleanup.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "core/git/Git.h"
#include "core/worktrees/WorktreeInventory.h"

#include <QDirIterator>
#include <QThreadPool>

namespace lumvane::WorktreeCleanup {
namespace {

constexpr int mostAtOnce = 16;

std::optional<qint64> number(const std::optional<QString>& output)
{
    bool valid = false;
    const qint64 value = output.value_or("").toLongLong(&valid);
    return valid ? std::optional(value) : std::nullopt;
}

std::optional<int> countCommits(const QString& revision, const QStringList& except, const QString& folder)
{
    return number(Git{folder}.query(QStringList{"rev-list", "--count", revision, "--not"} << except << "--"));
}

// Nothing unless `folder` is the top of a worktree: in one that has lost its ".git", git answers for the repository
// around it.
std::optional<QString> gitDirectory(const QString& folder)
{
    const auto answer = Git{folder}.query({"rev-parse", "--absolute-git-dir", "--show-prefix"});
    return answer && answer->endsWith("\n\n") ? std::optional(answer->chopped(2)) : std::nullopt;
}

// Unlike a submodule's, a linked worktree's git directory names a common one.
bool isLinkedWorktree(const QString& folder)
{
    static const QString key = "gitdir: ";
    const QString pointer = Files::readText(Paths::join(folder, ".git")).value_or("").trimmed();
    return pointer.startsWith(key) && Files::exists(QDir(folder).filePath(pointer.sliced(key.size())) + "/commondir");
}

// Git sees no changes in an ignored folder, and would delete a worktree there, also one of another repository.
std::optional<QString> worktreeBeneath(const QString& path, const WorktreeRepo& repo)
{
    for (const WorktreeEntry& other : repo.entries) {
        if (other.path != path && Paths::isWithin(other.path, path) && Files::exists(other.path))
            return other.path;
    }
    QDirIterator pointers(path, {".git"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (pointers.hasNext()) {
        if (const QString folder = Paths::parent(pointers.next()); folder != path && isLinkedWorktree(folder))
            return folder;
    }
    return {};
}

// Why the worktree must stay, as things are now.
std::optional<QString> objection(const WorktreeHealth& confirmed, const QString& repository)
{
    const WorktreeRepo repo = WorktreeInventory::repositories({repository}).first();
    const auto entry = Lists::find(repo.entries, &WorktreeEntry::path, confirmed.path);
    if (!entry)
        return "git doesn't list it as a worktree of this repository";
    if (entry->locked)
        return "it is locked";
    if (const auto inner = worktreeBeneath(entry->path, repo))
        return "the worktree " + Paths::abbreviatingHome(*inner) + " lies inside it";

    const WorktreeHealth now = inspect(*entry, false);
    if (now.missing && entry->branch == WorktreeEntry::detachedBranch
        && countCommits(entry->head, {"--remotes", "--branches", "--tags"}, repository) != 0)
        return "its commit " + entry->head + " is on no branch, and would be lost with it";
    if (confirmed.missing && !now.missing)
        return "its folder is back";
    if (confirmed.unreadable || now.unreadable)
        return "git couldn't tell whether it holds unsaved work";
    if (now.changes > confirmed.changes || now.unpushed > confirmed.unpushed)
        return "it has new work since it was checked";
    return {};
}

} // namespace

QList<WorktreeHealth> inspect(const WorktreeRepo& repo)
{
    const auto entries = Lists::filtered(repo.entries, std::not_fn(&WorktreeEntry::bare));
    QList<WorktreeHealth> results(entries.size());
    QThreadPool pool;
    pool.setMaxThreadCount(mostAtOnce);
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const bool isMain = index == 0 && entries[index].path == repo.path;
        pool.start([&result = results[index], &entry = entries[index], isMain] { result = inspect(entry, isMain); });
    }
    pool.waitForDone();
    return results;
}

WorktreeHealth inspect(const WorktreeEntry& entry, bool isMain)
{
    WorktreeHealth health{.path = entry.path, .branch = entry.branch, .isMain = isMain, .locked = entry.locked};
    health.missing = !Files::exists(entry.path);
    if (health.missing)
        return health;

    const Git git{entry.path};
    const auto status = git.query({"status", "--porcelain", "-z", "--untracked-files=normal"});
    const auto commits = unpushed("HEAD", entry.path);
    const auto committed = number(git.query({"log", "-1", "--no-show-signature", "--format=%ct"}));
    const auto directory = gitDirectory(entry.path);

    health.unreadable = !status || !commits || !committed || !directory;
    health.changes = parseStatusCount(status.value_or(""));
    health.unpushed = commits.value_or(0);
    if (committed)
        health.lastActivity = Dates::fromSeconds(double(*committed));
    if (directory)
        health.lastActivity = std::max(health.lastActivity, Files::modified(*directory + "/logs/HEAD"));
    return health;
}

int parseStatusCount(const QString& text)
{
    int count = 0;
    const QStringList pieces = text.split(QChar::Null, Qt::SkipEmptyParts);
    for (qsizetype index = 0; index < pieces.size(); ++index, ++count) {
        // A rename or copy is followed by the path that it came from.
        if (const QString code = pieces[index].left(2); code.contains(u'R') || code.contains(u'C'))
            ++index;
    }
    return count;
}

std::optional<int> unpushed(const QString& revision, const QString& folder)
{
    // As patterns, the two names match exactly, and nothing when there is no such branch.
    return countCommits(revision, {"--remotes", "--branches=mai[n]", "--branches=maste[r]"}, folder);
}

void remove(const WorktreeHealth& confirmed, const QString& repository, Removal how)
{
    if (confirmed.isMain)
        throw Failure("The main checkout can't be removed.");
    if (const auto reason = objection(confirmed, repository))
        throw Failure(Paths::abbreviatingHome(confirmed.path) + " was kept: " + *reason + ".");

    // Forced once and not twice, git still honours a lock that is taken at this very moment.
    QStringList arguments{"worktree", "remove"};
    if (how.force)
        arguments.append("--force");
    const auto result = Git{.folder = repository, .timeout = 600s}.run(arguments << "--" << confirmed.path);
    if (result.status != 0) {
        const QString reason = result.stderr.trimmed();
        throw Failure(reason.isEmpty() ? "Git couldn't remove " + confirmed.path + "." : reason);
    }
    if (how.deleteBranch)
        deleteIfSaved(confirmed.branch, repository);
}

bool deleteIfSaved(const QString& branch, const QString& repository)
{
    static const QStringList kept{"main", "master", WorktreeEntry::detachedBranch, WorktreeEntry::bareBranch};
    return !kept.contains(branch) && unpushed("refs/heads/" + branch, repository) == 0
        && Git{repository}.query({"branch", "-D", "--", branch});
}

} // namespace lumvane::WorktreeCleanup
