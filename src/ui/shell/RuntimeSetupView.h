#pragma once

#include "ui/kit/Page.h"

namespace lumvane {

class RuntimeStore;

// Stands in for every page that needs the runtime until that is installed.
class RuntimeSetupView : public Page {
public:
    explicit RuntimeSetupView(RuntimeStore& runtime);
};

} // namespace lumvane
