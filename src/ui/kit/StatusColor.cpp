/*
 * Maps the states of agents and sessions to theme colours, with muted for whatever no test picks
 * out.
 */
#include "ui/kit/StatusColor.h"

#include "ui/kit/Theme.h"

namespace lumvane {

Color statusColor(const AgentPhase& phase)
{
    // Tested first, so that coral wins over the colours below.
    if (phase.needsYou())
        return Theme::coral;
    if (phase == AgentPhase::done)
        return Theme::gold;
    return phase == AgentPhase::working ? Theme::grass : Theme::muted;
}

Color statusColor(ClaudeSession::Activity activity)
{
    if (activity == ClaudeSession::Activity::needsYou)
        return Theme::coral;
    return activity == ClaudeSession::Activity::working ? Theme::grass : Theme::muted;
}

} // namespace lumvane
