#pragma once

#include "base/Task.h"
#include "core/agents/NewAgent.h"
#include "core/sessions/ClaudeSession.h"
#include "platform/Processes.h"

// Acts on the process of an outside session. To move one into Lumvane, await end() and then start resumed().
namespace lumvane::SessionControl {

bool ownsTerminal(const ClaudeSession& session);

// The program that the runtime's server, of process id `server`, started in the terminal in which process `pid` runs:
// the process itself or one of its ancestors.
std::optional<Processes::Pid> terminalProgram(Processes::Pid pid, std::optional<Processes::Pid> server);

// The id of the terminal that the session runs in, when it belongs to the runtime session of this name, whose server
// has the process id `server`.
std::optional<QString> runtimeTerminal(const ClaudeSession& session, const QString& runtimeSession,
                                       std::optional<Processes::Pid> server);

NewAgent resumed(const ClaudeSession& session);

// Asks the process to end, never forces it, and waits. Throws a Failure unless this call saw it go.
Task<> end(ClaudeSession session, Duration timeout, CancelToken token = {});

} // namespace lumvane::SessionControl
