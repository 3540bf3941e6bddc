#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

// Ends the list of coding tools with the way to further agents.
class AcpRegistryRows : public View {
public:
    AcpRegistryRows();
};

} // namespace lumvane
