#pragma once

#include "app/ProjectUsageStore.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// The sidebar's projects, with the menu of the recent window. It has the projects measured for as long as it lives.
class ProjectsSection : public View {
public:
    explicit ProjectsSection(AppModel& model);

private:
    ProjectUsageStore m_usage;
};

} // namespace lumvane
