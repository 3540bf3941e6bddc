#include "app/projects/WorktreesStore.h"

#include "app/sessions/LocalSessionStore.h"
#include "base/Lists.h"
#include "base/Settings.h"
#include "base/Strings.h"
#include "base/Watch.h"
#include "core/worktrees/WorktreeInventory.h"

namespace lumvane {
namespace {

constexpr Duration usageInterval = 15s;
constexpr Duration diskInterval = 60s;

struct Reading {
    std::optional<LocalUsage> usage;
    QList<WorktreeRepo> repos;
    MacPressure pressure;
};

// By code point, as QStringList::sort isn't.
QStringList sortedUnique(QStringList paths)
{
    paths.removeDuplicates();
    return Lists::sorted(paths, Strings::plainlyBefore);
}

Reading read(const QHash<LocalUsage::Pid, QString>& knownTools, const QStringList& added)
{
    // Where everything runs first, which is quick, so that only what the page shows is measured.
    auto usage = LocalUsage::now(knownTools);
    const QStringList named = sortedUnique(WorktreeInventory::configuredPaths() + added);
    QStringList paths = named + sortedUnique(usage ? usage->projectFolders().values() : QStringList());
    paths.removeDuplicates();
    QList<WorktreeRepo> repos = WorktreeInventory::repositories(paths);
    repos.removeIf([&](const WorktreeRepo& repo) { return !repo.commonDirectory && !named.contains(repo.path); });
    if (usage) {
        QStringList worktrees;
        for (const WorktreeRepo& repo : repos)
            worktrees += Lists::mapped(repo.entries, &WorktreeEntry::path);
        usage->measure(worktrees);
    }
    return {usage, repos, MacPressure::now()};
}

QStringList foldersOf(const QList<WorktreeRepo>& repos)
{
    QStringList folders;
    for (const WorktreeRepo& repo : repos)
        folders += FolderSizes::folders(repo);
    return sortedUnique(folders);
}

} // namespace

WorktreesStore::WorktreesStore(const LocalSessionStore& local, FolderSizes& sizes)
    : m_local(local)
    , m_sizes(sizes)
    , m_shown(sizes.measured())
{
    // The first reading takes a while, and these figures needn't wait for it.
    m_readings.run(background(&MacPressure::now), [this](const MacPressure& now) { m_pressure = now; });
    m_usagePoll.start(usageInterval, [this] { return readUsage(); });
}

QStringList WorktreesStore::addedPaths() const
{
    return settings().worktreeRepositoryPaths();
}

void WorktreesStore::addRepository(const QString& path)
{
    settings().worktreeRepositoryPaths.setValue(sortedUnique(addedPaths() << path));
    restart();
}

void WorktreesStore::removeRepository(const QString& path)
{
    modify(settings().worktreeRepositoryPaths, [&](QStringList& paths) { paths.removeAll(path); });
    restart();
}

void WorktreesStore::refresh()
{
    m_sizes.clear();
    restart();
}

void WorktreesStore::restart()
{
    m_readings.restart();
    m_usagePoll.start(usageInterval, [this] { return readUsage(); });
    restartDiskPasses();
}

void WorktreesStore::restartDiskPasses()
{
    m_diskPasses.restart();
    m_diskPoll.start(diskInterval, [this] { return measureDisk(); });
}

Task<> WorktreesStore::readUsage()
{
    QHash<LocalUsage::Pid, QString> knownTools;
    for (const ClaudeSession& session : m_local.sessions()) {
        if (!knownTools.contains(session.pid))
            knownTools.insert(session.pid, session.tool);
    }
    const Reading reading =
        co_await m_readings(background([knownTools, added = addedPaths()] { return read(knownTools, added); }));
    const bool otherFolders = foldersOf(reading.repos) != foldersOf(repos());
    m_usage = reading.usage;
    m_pressure = reading.pressure;
    m_repos = reading.repos;
    m_checked = true;
    if (otherFolders)
        restartDiskPasses();
}

Task<> WorktreesStore::measureDisk()
{
    m_measuring = true;
    for (const WorktreeRepo& repo : repos()) {
        for (const QString& folder : FolderSizes::folders(repo)) {
            // A size that is fresh was measured elsewhere, and this page keeps what it had. A folder that it has no
            // size for takes that one: else it would say "Measuring…" with nothing left to measure it.
            if (m_sizes.isFresh(folder)) {
                if (const auto known = m_sizes.measured().value(folder); !m_shown.value().contains(folder))
                    modify(m_shown, [&](FolderSizes::Measurements& all) { all[folder] = known; });
                continue;
            }
            const auto measured = co_await m_diskPasses(m_sizes.measure(repo, folder, m_diskPasses.token()));
            if (measured)
                modify(m_shown, [&](FolderSizes::Measurements& all) { all[folder] = *measured; });
            modify(m_failed, [&](QSet<QString>& folders) {
                if (measured)
                    folders.remove(folder);
                else
                    folders.insert(folder);
            });
        }
    }
    m_measuring = false;
}

} // namespace lumvane
