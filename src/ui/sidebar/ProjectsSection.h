#pragma once

#include "app/projects/ProjectUsageStore.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class FolderSizes;
struct ProjectSessions;
struct SessionNeeds;

// The sidebar's projects, with the menu of the recent window. It has the projects measured for as long as it lives.
class ProjectsSection : public View {
public:
    ProjectsSection(const SessionNeeds& needs, FolderSizes& folderSizes);

    // The folders whose figures are polled, in the projects' order: a project that moves starts the polling anew.
    static QStringList measuredPaths(const QList<ProjectSessions>& projects);

private:
    ProjectUsageStore m_usage;
};

} // namespace lumvane
