#include "core/agents/StatusWord.h"

#include "core/link/RuntimeTerminal.h"

namespace lumvane {

QString statusWord(const AgentPhase& phase)
{
    static const QHash<QString, QString> needs{
        {"question", "Has a question"},
        {"trust", "Trust this folder?"},
        {"auth", "Needs sign-in"},
        {"error", "Hit an error"},
    };
    switch (phase.state) {
    case AgentPhase::needs:
        return needs.value(phase.kind, "Needs approval");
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
    if (phase == AgentPhase::ended && terminal.reason == "killed")
        return "Stopped";
    if (phase == AgentPhase::ended && terminal.exitCode.value_or(0) != 0)
        return QString("Exited (%1)").arg(*terminal.exitCode);
    return statusWord(phase);
}

} // namespace lumvane
