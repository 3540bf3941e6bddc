/*
 * Reads the state of one project in three stages and answers the page's questions from what was
 * read. Each scan takes the checkout first, then Docker, then the build folders, since the later
 * stages work on the worktrees that the first one found. The reading happens on workers, which
 * return whole values, and these replace the properties afterwards. Scans run in `m_scans`, which
 * is restarted when watching starts or stops; cleanups have a scope of their own and are not
 * touched by that.
 */
#include "app/projects/ProjectCleanupStore.h"

#include "app/projects/FolderSizes.h"
#include "base/Files.h"
#include "base/Lines.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/Watch.h"
#include "core/docker/DockerApp.h"
#include "core/docker/DockerContainers.h"
#include "core/resources/LocalUsage.h"
#include "core/worktrees/WorktreeCleanup.h"
#include "core/worktrees/WorktreeInventory.h"

#include <QStringDecoder>

namespace lumvane {
namespace {

using Verdict = WorktreeHealth::Verdict;

constexpr Duration scanInterval = 60s;
constexpr int activityDays = 30;
constexpr int buildFolderDepth = 4;

// What lies in another worktree inside this one is that worktree's own.
ProjectCleanupStore::BuildFiles findBuildFiles(const QString& worktree, const QStringList& allWorktrees)
{
    // A folder goes from the list when it belongs to another worktree, or when another worktree
    // lies inside it, as clearing it would take that worktree along. With worktrees /p/app and
    // /p/app/build/fix, the folder /p/app/build is left out.
    QStringList folders = WorktreeCleanup::buildFolders(worktree, buildFolderDepth);
    folders.removeIf([&](const QString& folder) {
        return LocalUsage::folder(folder, allWorktrees).value_or(worktree) != worktree
            || std::ranges::any_of(allWorktrees, [&](const QString& other) { return Paths::isWithin(other, folder); });
    });
    return {folders, Lists::sum(WorktreeCleanup::sizes(folders).values(), std::identity())};
}

} // namespace

// What runs there matters, not what it costs, which would take long to measure on a busy computer.
QSet<QString> ProjectCleanupStore::Checkout::worktreesInUse(const WorktreeRepo& repo, const LocalUsage& usage)
{
    // Four sources are joined: occupied paths, agents, servers and containers. One that belongs to
    // no worktree of this repository adds nothing.
    const QStringList paths = Lists::mapped(repo.entries, &WorktreeEntry::path);
    QSet<QString> used = usage.occupied(paths);
    const auto add = [&](const std::optional<QString>& worktree) {
        if (worktree)
            used.insert(*worktree);
    };
    for (const AgentProcess& agent : usage.agents)
        add(LocalUsage::folder(agent.directory, paths));
    for (const LocalServer& server : usage.servers)
        add(LocalUsage::folder(server.directory, paths));
    for (const LocalContainer& container : usage.containers.value_or(LocalUsage::Containers()))
        add(LocalUsage::worktree(container, {repo}));
    return used;
}

ProjectCleanupStore::Checkout ProjectCleanupStore::Checkout::read(const QString& path)
{
    const WorktreeRepo repo = WorktreeInventory::repositories({path}).first();
    // Outside a repository the result is empty, and `repo()` gives none, which also stops the
    // removal of worktrees.
    if (!repo.commonDirectory)
        return {};
    return {repo, WorktreeCleanup::inspect(repo), worktreesInUse(repo, LocalUsage::now().value_or(LocalUsage())),
            RepoActivity::read(path, activityDays, Dates::now())};
}

ProjectCleanupStore::Docker ProjectCleanupStore::Docker::read(const QString& project, const QStringList& folders)
{
    Docker docker;
    // The checkout's own databases are known from its files, whether Docker answers or not.
    for (const QString& folder : folders) {
        if (const auto id = supabaseProject(folder))
            docker.ownStacks.insert(*id);
    }
    // A first answer, for when no client can be made. Once one is made the state is `notRunning`,
    // whatever `installed` said, and it becomes `ready` only after the disk data has been read.
    docker.state = DockerApp::installed() ? DockerState::notRunning : DockerState::notInstalled;
    try {
        const DockerContainers client;
        docker.state = DockerState::notRunning;
        docker.fileBytes = DockerApp::diskFileBytes();
        if (!client.isRunning())
            return docker;
        docker.disk = client.disk();
    } catch (const std::exception&) {
        // What was found before the failure is kept: the state, the checkout's own stacks and
        // perhaps the size of Docker's file.
        return docker;
    }
    docker.state = DockerState::ready;
    docker.stacks = docker.disk->stacks(project, folders);
    // The disk is asked here, on the worker, so that `folderIsGone` only has to look in a set.
    for (const DockerDisk::Stack& stack : std::as_const(docker.stacks)) {
        if (const auto folder = stack.folder(); folder && !Files::exists(*folder))
            docker.goneFolders.insert(*folder);
    }
    return docker;
}

ProjectCleanupStore::ProjectCleanupStore(QString path, FolderSizes& sizes)
    : m_path(std::move(path))
    , m_sizes(sizes)
{
}

void ProjectCleanupStore::watch(const QString& name)
{
    // Set before the poller starts, because `scanDocker` passes the name on to find the project's
    // stacks.
    m_name = name;
    m_scans.restart();
    m_poller.start(scanInterval, [this] { return scan(); });
}

void ProjectCleanupStore::stopWatching()
{
    m_poller.stop();
    m_scans.restart();
}

// A locked worktree whose folder is missing has the verdict `missing`, but git keeps it.
bool ProjectCleanupStore::removable(const WorktreeHealth& worktree) const
{
    return !inUse(worktree.path) && !worktree.isMain && !worktree.locked && !worktree.unreadable;
}

QList<WorktreeHealth> ProjectCleanupStore::ready(const QDateTime& now) const
{
    // The verdict depends on `now`, so the same scan can give a longer or shorter list later.
    return Lists::filtered(worktrees(), [this, now](const WorktreeHealth& worktree) {
        const Verdict verdict = worktree.verdict(now);
        return removable(worktree) && (verdict == Verdict::ready || verdict == Verdict::missing);
    });
}

bool ProjectCleanupStore::folderIsGone(const DockerDisk::Stack& stack) const
{
    const auto folder = stack.folder();
    // A stack that doesn't tell its folder is not taken for gone, and so never counts as stale.
    return folder && m_docker.value().goneFolders.contains(*folder);
}

QList<DockerDisk::Stack> ProjectCleanupStore::staleStacks() const
{
    return Lists::filtered(stacks(), [this](const DockerDisk::Stack& stack) {
        return stack.running() == 0 && !isOwn(stack) && !stack.containers.isEmpty() && folderIsGone(stack);
    });
}

std::optional<QString> ProjectCleanupStore::supabaseProject(const QString& folder)
{
    static const Regex quotes(R"(\A["']+|["']+\z)");
    const std::optional<QByteArray> content = Files::read(Paths::join(folder, "supabase/config.toml"));
    if (!content)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(*content);
    if (utf8.hasError())
        return std::nullopt;
    // The first line that starts with the key decides. For `project_id = "shop"` the part after
    // the sign is trimmed to `"shop"`, then loses its quotes and gives `shop`.
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r')) // a Windows line end
            line.chop(1);
        if (!Lines::trimmedOfSpacesAndTabs(line).startsWith("project_id"))
            continue;
        // What follows the first equals sign; the key itself when nothing does.
        const qsizetype equals = line.indexOf(u'=');
        const QString value = equals < 0 ? line : equals + 1 == line.size() ? line.left(equals) : line.mid(equals + 1);
        // Trimming comes first: the expression finds quotes only at the very ends.
        return Lines::trimmedOfSpacesAndTabs(value).remove(quotes);
    }
    return std::nullopt;
}

Task<> ProjectCleanupStore::openDocker()
{
    try {
        co_await m_cleanups(DockerApp::open());
    } catch (const Failure& failure) {
        if (watched())
            error = failure.message;
        else
            onNotice(failure.message);
    }
    co_await rescan(&ProjectCleanupStore::scanDocker);
}

Task<> ProjectCleanupStore::scan()
{
    // The worktrees are what the page is about, so their reading doesn't queue behind the measures of folders, which
    // may be long in coming on a large repository or a busy disk.
    const Checkout checkout = co_await m_scans(background([path = m_path] { return Checkout::read(path); }));
    // Shown at once, before the slower stages. `folders()` and `worktrees()` read it from here on.
    m_checkout = checkout;
    m_scanned = true;
    co_await scanDocker();
    co_await measureBuildFolders();
}

Task<> ProjectCleanupStore::scanDocker()
{
    // The name and the folders are copied before the worker starts, so it doesn't touch the store.
    const Docker docker =
        co_await m_scans(background([name = m_name, all = folders()] { return Docker::read(name, all); }));
    m_docker = docker;
}

Task<> ProjectCleanupStore::measureBuildFolders()
{
    const auto isMeasured = [this](const QString& path) { return m_buildFiles.value().contains(path); };
    for (const WorktreeHealth& worktree : worktrees()) {
        // Each worktree is walked once, not every minute. Its entry stays until a cleanup replaces
        // or removes it.
        if (worktree.missing || isMeasured(worktree.path))
            continue;
        BuildFiles found;
        const auto walk = [&, all = folders()] { found = findBuildFiles(worktree.path, all); };
        co_await m_scans(m_sizes.inTurn(walk, m_scans.token()));
        // Build files may have been cleared during the walk, which leaves an entry of its own; the
        // older finding must not overwrite it.
        if (!isMeasured(worktree.path))
            modify(m_buildFiles, [&](auto& all) { all[worktree.path] = found; });
    }
}

Task<> ProjectCleanupStore::rescan(Task<> (ProjectCleanupStore::*what)())
{
    if (watched())
        co_await (this->*what)();
}

QStringList ProjectCleanupStore::folders() const
{
    const auto repository = repo();
    // Without a repository the project's own folder stands in, so its Docker stacks can still be
    // found.
    return repository ? Lists::mapped(repository->entries, &WorktreeEntry::path) : QStringList{m_path};
}

} // namespace lumvane
