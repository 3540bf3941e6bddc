#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

// The content of the Docker and API Keys window.
class ComputerToolsView : public View {
public:
    ComputerToolsView();
};

} // namespace lumvane
