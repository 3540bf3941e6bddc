#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class ProjectCleanupStore;
class ProjectUsageStore;

// The four figures at the top of a project's page.
class ProjectMetrics : public View {
public:
    ProjectMetrics(const QString& path, const ProjectUsageStore& usage, const ProjectCleanupStore& cleanup);
};

} // namespace lumvane
