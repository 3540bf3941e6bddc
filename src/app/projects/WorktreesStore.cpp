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

// Where everything runs, which is quick; nothing costs anything yet. A reading that another page took a moment ago
// serves, unless the user asked for the page to be read again.
Reading locate(const QHash<LocalUsage::Pid, QString>& knownTools, const QStringList& added, bool afresh)
{
    auto usage = afresh ? LocalUsage::current(knownTools) : LocalUsage::now(knownTools);
    const QStringList named = sortedUnique(WorktreeInventory::configuredPaths() + added);
    QStringList paths = named + sortedUnique(usage ? usage->projectFolders().values() : QStringList());
    paths.removeDuplicates();
    QList<WorktreeRepo> repos = WorktreeInventory::repositories(paths);
    repos.removeIf([&](const WorktreeRepo& repo) { return !repo.commonDirectory && !named.contains(repo.path); });
    return {usage, repos, MacPressure::now()};
}

// Only what the page shows is measured: what works in the worktrees, and the agents.
LocalUsage measured(LocalUsage usage, const QList<WorktreeRepo>& repos, const LocalUsage::Meter& meter)
{
    QStringList worktrees;
    for (const WorktreeRepo& repo : repos)
        worktrees += Lists::mapped(repo.entries, &WorktreeEntry::path);
    usage.measure(worktrees, meter);
    return usage;
}

QStringList foldersOf(const QList<WorktreeRepo>& repos)
{
    QStringList folders;
    for (const WorktreeRepo& repo : repos)
        folders += FolderSizes::folders(repo);
    return sortedUnique(folders);
}

} // namespace

WorktreesStore::WorktreesStore(const LocalSessionStore& local, FolderSizes& sizes, LocalUsage::Meter meter)
    : m_local(local)
    , m_sizes(sizes)
    , m_meter(std::move(meter))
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
    m_costsSinceRestart = false;
    m_afresh = true;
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
    Reading reading =
        co_await m_readings(background([knownTools, added = addedPaths(), afresh = std::exchange(m_afresh, false)] {
            return locate(knownTools, added, afresh);
        }));
    const auto show = [this](const Reading& shown) {
        const bool otherFolders = foldersOf(shown.repos) != foldersOf(repos());
        m_usage = shown.usage;
        m_pressure = shown.pressure;
        m_repos = shown.repos;
        m_checked = true;
        if (otherFolders)
            restartDiskPasses();
    };
    // On opening and after a change of the repositories, what runs where needn't wait for what it costs; after that,
    // the figures shown stay until new ones replace them.
    if (!m_costsSinceRestart)
        show(reading);
    if (reading.usage) {
        reading.usage = co_await m_readings(background([usage = *reading.usage, repos = reading.repos,
                                                        meter = m_meter] { return measured(usage, repos, meter); }));
    }
    show(reading);
    m_costsSinceRestart = true;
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
