#pragma once

#include "core/docker/DockerDisk.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class ProjectCleanupStore;

// All that Docker keeps on this computer, with a cleanup for each kind of leftover.
class MacDockerRows : public View {
public:
    MacDockerRows(ProjectCleanupStore& store, const Live<DockerDisk>& disk);
};

} // namespace lumvane
