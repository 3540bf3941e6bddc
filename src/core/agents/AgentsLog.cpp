/*
 * Defines the log category that BackgroundUp::read() writes its debug line to.
 */
#include "core/agents/AgentsLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(agentsLog, "ai.lumvane.desktop.agents")

} // namespace lumvane
