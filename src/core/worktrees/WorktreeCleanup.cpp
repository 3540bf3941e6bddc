#include "core/worktrees/WorktreeCleanup.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "base/ThreadRule.h"
#include "core/git/Git.h"
#include "core/worktrees/WorktreeInventory.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QThreadPool>

#include <filesystem>

namespace lumvane::WorktreeCleanup {
namespace {

constexpr int mostAtOnce = 16;
// Reading a bigger file every minute would cost more than it guards: it is known by its size and time instead.
constexpr qint64 mostBytesDigested = 64 << 20;

// As patterns, the two names match exactly, and nothing when there is no such branch.
const QStringList savedElsewhere{"--remotes", "--branches=mai[n]", "--branches=maste[r]"};

struct StatusEntry {
    QString code;
    QString path;
    QString from = {}; // of a rename or copy
};

std::vector<StatusEntry> statusEntries(const QString& text)
{
    std::vector<StatusEntry> entries;
    const QStringList pieces = text.split(QChar::Null, Qt::SkipEmptyParts);
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        StatusEntry entry{pieces[index].left(2), pieces[index].mid(3)};
        // A rename or copy is followed by the path that it came from.
        if (entry.code.contains(u'R') || entry.code.contains(u'C'))
            entry.from = pieces.value(++index);
        entries.push_back(entry);
    }
    return entries;
}

QByteArray sha256(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// What a folder that git names as a whole holds, such as an ignored "notes/": each entry by its path, size and time.
// Build output and other checkouts are passed over.
QByteArray folderDigest(const QString& folder)
{
    namespace fs = std::filesystem;
    const fs::path root = Paths::standardized(folder).toStdString();
    std::vector<std::string> entries;
    std::error_code error;
    fs::recursive_directory_iterator entry(root, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && entry != end; entry.increment(error)) {
        std::error_code each;
        const std::string relative = entry->path().lexically_relative(root).string();
        const auto type = entry->symlink_status(each).type();
        if (type == fs::file_type::directory
            && (entry->path().filename() == ".git" || fs::exists(entry->path() / ".git", each)
                || WorktreeCleanup::isBuildOutput(QString::fromStdString(root), QString::fromStdString(relative)))) {
            entry.disable_recursion_pending();
            continue;
        }
        std::string line = relative + '\0' + std::to_string(int(type));
        if (type == fs::file_type::regular)
            line += ' ' + std::to_string(entry->file_size(each)) + ' '
                + std::to_string(entry->last_write_time(each).time_since_epoch().count());
        else if (type == fs::file_type::symlink)
            line += ' ' + fs::read_symlink(entry->path(), each).string();
        entries.push_back(std::move(line));
    }
    std::ranges::sort(entries);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const std::string& line : entries)
        hash.addData(QByteArrayView(line.c_str(), qsizetype(line.size() + 1)));
    return "folder " + hash.result().toHex() + (error ? " unreadable" : "");
}

// What a file or folder holds, or where a link leads. A pipe is not read, which would wait for a writer.
QByteArray digest(const QString& path, bool intoFolders)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path native = path.toStdString();
    switch (fs::symlink_status(native, error).type()) {
    case fs::file_type::symlink:
        return "link to " + QByteArray::fromStdString(fs::read_symlink(native, error).string());
    case fs::file_type::directory:
        return intoFolders ? folderDigest(path) : "folder";
    case fs::file_type::regular:
        break;
    case fs::file_type::none:
    case fs::file_type::not_found:
        return "gone";
    default:
        return "special";
    }
    const qint64 size = Files::size(path).value_or(0);
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (size <= mostBytesDigested && file.open(QIODevice::ReadOnly) && hash.addData(&file))
        return hash.result().toHex();
    const auto changed = Files::modified(path).value_or(QDateTime());
    return "size " + QByteArray::number(size) + " at " + QByteArray::number(changed.toMSecsSinceEpoch());
}

// Each changed, untracked or ignored path by the status entry that names it and a digest of its file. Build output
// goes without saying. The main checkout is never removed, so the folders in it that git names whole aren't walked.
void readWork(WorktreeHealth& health, const QString& status)
{
    for (const StatusEntry& entry : statusEntries(status)) {
        if (entry.code == "!!") {
            if (WorktreeCleanup::isBuildOutput(health.path, entry.path))
                continue;
            health.ignored.append(entry.path);
        }
        QByteArray named = entry.code.toUtf8();
        if (!entry.from.isEmpty())
            named += " from " + entry.from.toUtf8();
        health.work.files.insert(entry.path,
                                 named + ' ' + digest(Paths::join(health.path, entry.path), !health.isMain));
    }
}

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

// What is not as the user was asked about it, however much of it there is.
std::optional<QString> difference(const WorktreeHealth::Work& asked, const WorktreeHealth::Work& now)
{
    QStringList files;
    for (const QString& path :
         QSet(asked.files.keyBegin(), asked.files.keyEnd()) + QSet(now.files.keyBegin(), now.files.keyEnd())) {
        if (asked.files.value(path) != now.files.value(path))
            files.append(path);
    }
    files = Lists::sorted(files, Strings::plainlyBefore);
    if (!files.isEmpty()) {
        const QString others = files.size() > 1 ? " and " + Format::plural(files.size() - 1, "other file") : "";
        return files.first() + others + " changed since it was checked";
    }
    if (asked.staged != now.staged)
        return "what is staged in it changed since it was checked";
    if (asked.commits != now.commits)
        return "its unpushed commits changed since it was checked";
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
    return difference(confirmed.work, now.work);
}

} // namespace

QList<WorktreeHealth> inspect(const WorktreeRepo& repo)
{
    CALLED_ON(worker);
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
    CALLED_ON(worker);
    WorktreeHealth health{.path = entry.path, .branch = entry.branch, .isMain = isMain, .locked = entry.locked};
    health.missing = !Files::exists(entry.path);
    if (health.missing)
        return health;

    const Git git{entry.path};
    const auto status = git.query({"status", "--porcelain", "-z", "--untracked-files=normal"});
    // Each untracked file by itself, and each ignored one unless it lies in a folder that is ignored as a whole.
    const auto detail = git.query({"status", "--porcelain", "-z", "--untracked-files=all", "--ignored=matching"});
    const auto staged = git.query({"diff-index", "--cached", "--no-renames", "-z", "HEAD", "--"});
    const auto commits = git.query(QStringList{"rev-list", "HEAD", "--not"} << savedElsewhere << "--");
    const auto committed = number(git.query({"log", "-1", "--no-show-signature", "--format=%ct"}));
    const auto directory = gitDirectory(entry.path);

    health.unreadable = !status || !detail || !staged || !commits || !committed || !directory;
    health.changes = parseStatusCount(status.value_or(""));
    health.unpushed = int(commits.value_or("").count(u'\n'));
    readWork(health, detail.value_or(""));
    health.work.staged = sha256(staged.value_or("").toUtf8());
    health.work.commits = sha256(commits.value_or("").toUtf8());
    if (committed)
        health.lastActivity = Dates::fromSeconds(double(*committed));
    if (directory)
        health.lastActivity = std::max(health.lastActivity, Files::modified(*directory + "/logs/HEAD"));
    return health;
}

int parseStatusCount(const QString& text)
{
    return int(statusEntries(text).size());
}

std::optional<int> unpushed(const QString& revision, const QString& folder)
{
    return countCommits(revision, savedElsewhere, folder);
}

void remove(const WorktreeHealth& confirmed, const QString& repository, Removal how)
{
    CALLED_ON(worker);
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
    CALLED_ON(worker);
    static const QStringList kept{"main", "master", WorktreeEntry::detachedBranch, WorktreeEntry::bareBranch};
    return !kept.contains(branch) && unpushed("refs/heads/" + branch, repository) == 0
        && Git{repository}.query({"branch", "-D", "--", branch});
}

} // namespace lumvane::WorktreeCleanup
