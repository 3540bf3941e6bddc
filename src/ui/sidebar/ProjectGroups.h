#pragma once

#include "core/history/ProjectSessions.h"
#include "ui/kit/Stack.h"

namespace lumvane {

struct SessionNeeds;
class ProjectUsageStore;

// The projects of the recent window, each a header over its sessions by tool. They are one flat list of lines, so
// that only what is in sight has widgets, however many projects and sessions there are.
class ProjectGroups : public View {
public:
    ProjectGroups(const SessionNeeds& needs, const Live<QList<ProjectSessions>>& projects,
                  const ProjectUsageStore& usage);
};

} // namespace lumvane
