#pragma once

#include "core/agents/AgentPhase.h"

namespace lumvane {

struct RuntimeTerminal;

// The word for an agent's state on every screen and in notifications: "Working", "Needs approval", "Exited (1)".
// Only an ended agent's word depends on its terminal.
QString statusWord(const AgentPhase& phase);
QString statusWord(const AgentPhase& phase, const RuntimeTerminal& terminal);

} // namespace lumvane
