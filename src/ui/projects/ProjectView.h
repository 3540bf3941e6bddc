#pragma once

#include "app/ProjectUsageStore.h"
#include "core/history/ProjectSessions.h"
#include "ui/kit/Page.h"

namespace lumvane {

class AppModel;
class ProjectCleanupStore;

// The page of one project: its figures and history, what can be cleaned up, and its sessions.
class ProjectView : public Page {
public:
    ProjectView(AppModel& model, const Live<ProjectSessions>& project);

private:
    Child heading();
    Child projectActions();
    QString summary() const;
    QString usageLine() const;
    Child sessions();
    Child cleanupStatus();
    void followCleanup();

    AppModel& m_model;
    const Live<ProjectSessions> m_project;
    const QString m_path;
    ProjectUsageStore m_usage;
    ProjectCleanupStore& m_cleanup;
    TaskScope m_doneNote;
};

} // namespace lumvane
