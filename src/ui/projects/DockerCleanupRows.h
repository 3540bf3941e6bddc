#pragma once

#include "base/TaskScope.h"
#include "core/docker/DockerDisk.h"
#include "ui/kit/Stack.h"
#include "ui/projects/Ticks.h"

namespace lumvane {

class ProjectCleanupStore;

// Whether Docker can be used, the project's stacks, and then all that Docker keeps.
class DockerCleanupRows : public View {
public:
    DockerCleanupRows(ProjectCleanupStore& store, const QString& projectName);

private:
    Child projectStacks();
    Child stackRow(const Live<DockerDisk::Stack>& stack);
    Child stackFooter();
    void askToRemove();

    ProjectCleanupStore& m_store;
    const Ticks<DockerDisk::Stack> m_ticks{&DockerDisk::Stack::name};
    TaskScope m_scope;
};

} // namespace lumvane
