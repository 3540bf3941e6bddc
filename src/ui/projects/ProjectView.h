#pragma once

#include "app/projects/ProjectUsageStore.h"
#include "core/history/ProjectSessions.h"
#include "ui/kit/Page.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane {

class FolderSizes;
class ProjectCleanups;
class ProjectCleanupStore;

// The page of one project: its figures and history, what can be cleaned up, and its sessions.
class ProjectView : public Page {
public:
    // Those of its session rows, and the cleanups and sizes that it shows.
    struct Needs : SessionNeeds {
        ProjectCleanups& cleanups;
        FolderSizes& folderSizes;
    };

    ProjectView(const Needs& needs, const Live<ProjectSessions>& project);

private:
    Child heading();
    Child projectActions();
    QString summary() const;
    QString usageLine() const;
    Child sessions();
    Child cleanupStatus();
    void followCleanup();

    Needs m_needs;
    const Live<ProjectSessions> m_project;
    const QString m_path;
    ProjectUsageStore m_usage;
    ProjectCleanupStore& m_cleanup;
    TaskScope m_doneNote;
};

} // namespace lumvane
