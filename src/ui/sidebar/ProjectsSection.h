#pragma once

#include "app/ProjectUsageStore.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class FolderSizes;
struct SessionNeeds;

// The sidebar's projects, with the menu of the recent window. It has the projects measured for as long as it lives.
class ProjectsSection : public View {
public:
    ProjectsSection(const SessionNeeds& needs, FolderSizes& folderSizes);

private:
    ProjectUsageStore m_usage;
};

} // namespace lumvane
