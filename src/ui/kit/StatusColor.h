#pragma once

#include "core/agents/AgentPhase.h"
#include "core/sessions/ClaudeSession.h"
#include "ui/kit/Color.h"

namespace lumvane {

// The colour of an agent's state, the same on every screen.
Color statusColor(const AgentPhase& phase);
Color statusColor(ClaudeSession::Activity activity);

} // namespace lumvane
