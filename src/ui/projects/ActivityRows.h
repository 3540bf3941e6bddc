#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class ProjectCleanupStore;

// A project's recent git history.
class ActivityRows : public View {
public:
    explicit ActivityRows(const ProjectCleanupStore& store);
};

} // namespace lumvane
