/*
 * Gives an agent's phase its short display word. The overload with a terminal picks out a kill and
 * a non-zero exit code, and leaves all else to the plain one.
 */
#include "core/agents/StatusWord.h"

#include "core/link/RuntimeTerminal.h"

namespace lumvane {

QString statusWord(const AgentPhase& phase)
{
    static const QHash<AgentPhase::Need, QString> needs{
        {AgentPhase::question, "Has a question"},
        {AgentPhase::trust, "Trust this folder?"},
        {AgentPhase::auth, "Needs sign-in"},
        {AgentPhase::error, "Hit an error"},
    };
    switch (phase.state) {
    case AgentPhase::needs:
        // A kind that the table lacks reads as an approval.
        return phase.kind.valueIn(needs, QString("Needs approval"));
    case AgentPhase::done:
        return "Finished";
    case AgentPhase::working:
        return "Working";
    case AgentPhase::idle:
        return "Idle";
    case AgentPhase::ended:
        break;
    }
    return "Ended";
}

QString statusWord(const AgentPhase& phase, const RuntimeTerminal& terminal)
{
    if (phase == AgentPhase::ended && terminal.reason == RuntimeTerminal::Ending::killed)
        return "Stopped";
    // A missing exit code counts as 0 and falls through to "Ended", so the code is read below only
    // when there is one.
    if (phase == AgentPhase::ended && terminal.exitCode.value_or(0) != 0)
        return QString("Exited (%1)").arg(*terminal.exitCode);
    return statusWord(phase);
}

} // namespace lumvane
