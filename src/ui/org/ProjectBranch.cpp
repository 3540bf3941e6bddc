/*
 * Counts a project's sessions and sums up one tool's share of them in a short phrase with an
 * optional colour. The project's terminals and its outside sessions feed the same three tallies,
 * and the most urgent tally above zero picks the phrase.
 */
#include "ui/org/ProjectBranch.h"

#include "core/agents/AgentRoster.h"
#include "ui/kit/StatusColor.h"
#include "ui/kit/Theme.h"

namespace lumvane {

qsizetype ProjectBranch::sessions() const
{
    qsizetype count = 0;
    for (const ToolSessions& group : tools)
        count += group.sessions.size();
    return count;
}

ProjectBranch::State ProjectBranch::state(const QString& tool, const AgentRoster& runtime) const
{
    int needing = 0;
    int working = 0;
    int open = 0;
    for (const RuntimeTerminal& terminal : project.terminals) {
        if (terminal.tool() != tool)
            continue;
        // One terminal can raise two tallies, since a working one is open as well. The order of
        // the checks below settles it: 1 needing, 2 working and 3 open reads "1 needs you".
        const AgentPhase phase = runtime.phase(terminal);
        needing += phase.needsYou();
        working += phase == AgentPhase::working;
        open += phase != AgentPhase::ended;
    }
    for (const ClaudeSession& session : project.outside) {
        if (session.tool != tool)
            continue;
        needing += session.activity() == ClaudeSession::Activity::needsYou;
        working += session.activity() == ClaudeSession::Activity::working;
        ++open;
    }
    if (needing > 0)
        return {QString::number(needing) + (needing == 1 ? " needs you" : " need you"),
                statusColor(ClaudeSession::Activity::needsYou)};
    if (working > 0)
        return {QString::number(working) + " working", statusColor(ClaudeSession::Activity::working)};
    return {open > 0 ? QString::number(open) + " open" : "Not running"};
}

} // namespace lumvane
