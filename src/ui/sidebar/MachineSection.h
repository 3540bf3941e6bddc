#pragma once

#include "core/link/RuntimeMachine.h"
#include "ui/kit/Stack.h"

namespace lumvane {

struct SessionNeeds;

// The agents that run on another machine, by tool.
class MachineSection : public View {
public:
    // `machine` must keep its name.
    MachineSection(const SessionNeeds& needs, const Live<RuntimeMachine>& machine);
};

} // namespace lumvane
