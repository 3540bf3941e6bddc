#pragma once

#include "app/projects/FolderSizes.h"
#include "base/Poller.h"
#include "core/resources/LocalUsage.h"
#include "core/resources/MacPressure.h"

namespace lumvane {

class LocalSessionStore;

// What the Worktrees page shows: the repositories, what runs on this computer, and what the worktrees take on disk.
// It polls for as long as it lives.
class WorktreesStore {
public:
    WorktreesStore(const LocalSessionStore& local, FolderSizes& sizes,
                   LocalUsage::Meter meter = LocalUsage::processMeter());

    bool checked() const { return m_checked; } // whether the first reading is in
    std::optional<MacPressure> pressure() const { return m_pressure; }
    // What runs where shows first, and what it costs once that is measured.
    std::optional<LocalUsage> usage() const { return m_usage; }
    // The configured and added folders first, then the projects in which something runs.
    QList<WorktreeRepo> repos() const { return m_repos; }

    // What this page has measured, over what was known when it opened.
    FolderSizes::Measurements sizes() const { return m_shown; }
    bool failed(const QString& folder) const { return m_failed.value().contains(folder); }
    bool measuring() const { return m_measuring; }

    QStringList addedPaths() const;
    void addRepository(const QString& path);
    void removeRepository(const QString& path);

    // Measures everything anew. The old sizes show until they are replaced.
    void refresh();

private:
    void restart();
    void restartDiskPasses();
    Task<> readUsage();
    Task<> measureDisk();

    const LocalSessionStore& m_local;
    FolderSizes& m_sizes;
    const LocalUsage::Meter m_meter;

    QProperty<bool> m_checked;
    QProperty<std::optional<MacPressure>> m_pressure;
    QProperty<std::optional<LocalUsage>> m_usage;
    QProperty<QList<WorktreeRepo>> m_repos;
    QProperty<FolderSizes::Measurements> m_shown;
    QProperty<QSet<QString>> m_failed;
    QProperty<bool> m_measuring;
    bool m_costsSinceRestart = false; // whether a reading's costs have been shown since the repositories changed
    bool m_afresh = false; // whether the next reading must be taken after now, not shared

    Poller m_usagePoll;
    Poller m_diskPoll;
    TaskScope m_readings;
    TaskScope m_diskPasses;
};

} // namespace lumvane
