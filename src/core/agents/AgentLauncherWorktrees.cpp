/*
 * Makes a git worktree for an agent and fills it. createWorktree() finds the repository's top
 * folder, picks a free folder and branch, asks worktreeBase() where to start, adds the worktree,
 * and only then copies ignored files into it and reads the setup command. A failure to add it
 * throws, while a failed fetch merely means starting from the checkout's own commit.
 */
#include "core/agents/AgentLauncher.h"

#include "base/Files.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "core/git/Git.h"
#include "core/link/RuntimeError.h"

#include <QDir>
#include <QFile>

namespace lumvane::AgentLauncher {
namespace {

// Bounds the length of one git command line: 1200 paths take runs of 500, 500 and 200.
constexpr int pathsPerRun = 500;

Worktree firstFreePlace(const Git& git, const QString& name)
{
    // Folder and branch share one number, so both must be free. For "claude" in "app" the first
    // try is app-claude with agent/claude, the next app-claude-2 with agent/claude-2.
    for (int number = 1;; ++number) {
        const QString stem = number == 1 ? name : name + "-" + QString::number(number);
        const QString dir = LumvaneHome::path("worktrees/" + Paths::lastComponent(git.folder) + "-" + stem);
        const QString branch = "agent/" + stem;
        // A link counts as taken even where its target is missing.
        if (Files::exists(dir) || Files::isLink(dir))
            continue;
        if (git.run({"rev-parse", "--verify", "--quiet", "refs/heads/" + branch}).status != 0)
            return {.dir = dir, .branch = branch, .base = {}, .setup = {}};
    }
}

QStringList listedFiles(const Git& git, const QStringList& arguments)
{
    // Expects `-z` output, which ends each path with a null, so that names with line breaks or
    // quotes arrive unchanged.
    auto paths = git.run(arguments).stdout.split(QChar::Null, Qt::SkipEmptyParts);
    // A trailing slash marks a folder, such as a nested repository, which can't be copied as a
    // file.
    paths.removeIf([](const QString& path) { return path.endsWith(u'/'); });
    return paths;
}

// `root` must already be resolved, as it is compared with a resolved folder. The check comes
// before mkpath(), so that no folder is made outside. QFile::copy() doesn't overwrite, so files
// from the checkout stay as they are.
void copyInto(const QString& root, const QString& repository, const QString& path)
{
    const QString source = Paths::resolved(Paths::join(repository, path));
    const QString target = Paths::join(root, path);
    const QString folder = Paths::parent(target);
    // The checkout may hold a link that leads out of the worktree.
    if (Files::isFile(source) && Paths::isWithin(Paths::resolved(folder), root) && !Files::isLink(target)
        && QDir().mkpath(folder))
        QFile::copy(source, target);
}

} // namespace

Worktree createWorktree(const QString& cwd, const QString& name, const std::optional<Environment>& environment)
{
    const auto top = Git{cwd, environment}.run({"rev-parse", "--show-toplevel"});
    if (top.status != 0 || cwd.isEmpty())
        throw RuntimeError("A worktree needs a git repository, and " + cwd + " isn't in one.");
    // From here git runs at the top of the repository, whichever subfolder the request named.
    const Git git{top.stdout.trimmed(), environment};

    auto worktree = firstFreePlace(git, name);
    // Only the parent is made; git creates the worktree's own folder.
    Files::makeFolder(Paths::parent(worktree.dir));
    worktree.base = worktreeBase(git.folder, environment);
    const QString start = Strings::nonEmpty(worktree.base).value_or("HEAD");
    const auto added = git.run({"worktree", "add", "--no-track", "-b", worktree.branch, worktree.dir, start});
    if (added.status != 0)
        throw RuntimeError("git worktree add failed: " + QString(added.stderr + added.stdout).trimmed());

    copyIncluded(git.folder, worktree.dir, environment);
    // `--local` leaves out the user's global configuration, so the command comes from this
    // repository alone.
    worktree.setup = Strings::nonEmpty(git.run({"config", "--local", "--get", "lumvane.setup"}).stdout.trimmed());
    return worktree;
}

QString worktreeBase(const QString& repository, const std::optional<Environment>& environment)
{
    auto neverAsking = environment.value_or(processEnvironment());
    // Nobody is there to answer a password prompt, so the fetch must fail rather than wait for
    // one.
    neverAsking.insert({{"GIT_TERMINAL_PROMPT", "0"}, {"GCM_INTERACTIVE", "never"}});
    const Git git{repository, neverAsking, 10s};
    const auto branchOf = [&](const QString& reference) {
        return git.run({"symbolic-ref", "--quiet", "--short", reference}).stdout.trimmed();
    };

    const QString head = git.run({"rev-parse", "HEAD"}).stdout.trimmed();
    const QString originHead = branchOf("refs/remotes/origin/HEAD");
    // Only the first part is cut off: "origin/release/2" gives "release/2". A detached checkout
    // has no branch name and so returns its own commit below.
    const QString branch = originHead.startsWith("origin/") ? originHead.section(u'/', 1) : "main";
    if (branchOf("HEAD") != branch)
        return head;

    const QString tracking = "refs/remotes/origin/" + branch;
    // Updates the tracking reference alone; the local branch doesn't move. The "+" accepts a
    // history that origin has rewritten.
    const QString refspec = "+refs/heads/" + branch + ":" + tracking;
    if (!git.output({"-c", "core.hooksPath=/dev/null", "fetch", "--quiet", "--no-tags", "origin", refspec}))
        return head;
    const auto remote = git.output({"rev-parse", "--verify", tracking + "^{commit}"});
    // A local commit that origin lacks makes the ancestor test fail, so the agent starts from the
    // checkout and sees that commit.
    return remote && git.output({"merge-base", "--is-ancestor", head, remote->trimmed()}) ? remote->trimmed() : head;
}

void copyIncluded(const QString& repository, const QString& worktree, const std::optional<Environment>& environment)
{
    const QString patterns = Paths::join(repository, ".worktreeinclude");
    if (!Files::exists(patterns))
        return;

    const Git git{repository, environment};
    const QStringList listIgnored{"ls-files", "-z", "--others", "--ignored"};
    // The first pass finds what the patterns name, the second keeps what git itself ignores. If
    // both ".env" and "notes.txt" are named but only ".env" is ignored, only ".env" is copied.
    const auto included = listedFiles(git, listIgnored + QStringList{"--exclude-from=" + patterns});
    const QString root = Paths::resolved(worktree);
    // Taken literally, "a[1].txt" names that one file instead of serving as a pattern.
    const QStringList literally = QStringList{"--literal-pathspecs"} + listIgnored;
    // With nothing included the loop doesn't run at all, which matters: without paths, git would
    // list every ignored file.
    for (qsizetype first = 0; first < included.size(); first += pathsPerRun) {
        const auto batch = included.mid(first, pathsPerRun);
        for (const QString& path : listedFiles(git, literally + QStringList{"--exclude-standard", "--"} + batch))
            copyInto(root, repository, path);
    }
}

} // namespace lumvane::AgentLauncher
