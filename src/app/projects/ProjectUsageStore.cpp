/*
 * Polls the worktrees and load of the watched projects, and at a slower pace has their folders
 * measured on disk. A worker gathers a Reading by value, read() publishes it into the properties,
 * and pass() then starts a disk pass if one is due. byProject() joins the published values with
 * the shared FolderSizes when asked.
 */
#include "app/projects/ProjectUsageStore.h"

#include "app/projects/FolderSizes.h"
#include "base/Lists.h"
#include "core/resources/MacPressure.h"
#include "core/worktrees/WorktreeInventory.h"
#include "platform/SystemLoad.h"

namespace lumvane {
namespace {

constexpr Duration readInterval = 20s;
constexpr Duration diskInterval = 120s;

struct Reading {
    QMap<QString, WorktreeRepo> repos;
    std::optional<QHash<QString, Load>> loads;
    MacPressure pressure;
};

QStringList foldersOf(const QString& path, const WorktreeRepo& repo)
{
    // The project's own path may also be among its entries; kept twice, its load would be summed
    // twice.
    QStringList folders = Lists::mapped(repo.entries, &WorktreeEntry::path) << path;
    folders.removeDuplicates();
    return folders;
}

Reading readProjects(const QStringList& paths)
{
    Reading reading;
    QStringList folders;
    for (const QString& path : paths) {
        reading.repos[path] = WorktreeInventory::repositories({path}).first();
        folders += foldersOf(path, reading.repos[path]);
    }
    folders.removeDuplicates();
    // Without paths or a usage reading, loads stays empty, which tells read() to keep the earlier
    // figures.
    if (auto usage = paths.isEmpty() ? std::nullopt : LocalUsage::now()) {
        // One measurement covers the folders of all projects; a folder that two projects share
        // counts in both sums.
        usage->measure(folders);
        const auto byFolder = usage->load(folders);
        auto& loads = reading.loads.emplace();
        for (const QString& path : paths) {
            loads[path] = Lists::sum(foldersOf(path, reading.repos[path]),
                                     [&](const QString& folder) { return byFolder.value(folder); });
        }
    }
    reading.pressure = MacPressure::now();
    return reading;
}

} // namespace

ProjectUsageStore::ProjectUsageStore(FolderSizes& sizes)
    : m_sizes(sizes)
    , m_memoryBytes(SystemLoad::memoryBytes())
    , m_cores(std::max(SystemLoad::cores(), 1))
{
}

void ProjectUsageStore::watch(const QStringList& paths)
{
    m_scope.restart();
    // A default QDeadlineTimer has already expired, so the first pass after this measures the disk
    // too.
    m_diskPassDue = {};
    m_poller.start(readInterval, [this, paths] { return pass(paths); });
}

std::optional<ProjectUsageStore::Usage> ProjectUsageStore::byProject(const QString& path) const
{
    const auto& repos = m_repos.value();
    const auto repo = repos.find(path);
    if (repo == repos.end())
        return std::nullopt;
    // A bare entry has no checkout and isn't counted: one bare entry and two others give 2.
    return Usage{m_loads.value().value(path), int(std::ranges::count(repo->entries, false, &WorktreeEntry::bare)),
                 FolderSizes::total(*repo, m_sizes.measured())};
}

Task<> ProjectUsageStore::pass(QStringList paths)
{
    co_await read(paths);
    if (m_diskPassDue.hasExpired()) {
        // Set before measuring, so the interval runs from the start of a disk pass.
        m_diskPassDue.setRemainingTime(diskInterval);
        co_await measureDisk();
    }
}

Task<> ProjectUsageStore::read(QStringList paths)
{
    const Reading reading = co_await m_scope(background([paths] { return readProjects(paths); }));
    m_repos = reading.repos;
    m_memoryBytes = reading.pressure.memoryBytes;
    m_cores = std::max(reading.pressure.cores, 1);
    if (reading.loads)
        m_loads = *reading.loads;
}

Task<> ProjectUsageStore::measureDisk()
{
    // A copy, as m_repos may be replaced while the loop is suspended in a measurement.
    const auto repos = m_repos.value();
    for (const WorktreeRepo& repo : repos) {
        for (const QString& folder : FolderSizes::folders(repo))
            co_await m_scope(m_sizes.measure(repo, folder, m_scope.token()));
    }
}

} // namespace lumvane
