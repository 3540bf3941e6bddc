#pragma once

#include "base/Task.h"
#include "core/agents/NewAgent.h"
#include "core/sessions/ClaudeSession.h"

// Acts on the process of an outside session. To move one into Lumvane, await end() and then start resumed().
namespace lumvane::SessionControl {

bool ownsTerminal(const ClaudeSession& session);

// The id of the terminal that the session runs in, when it belongs to the runtime session of this name.
std::optional<QString> runtimeTerminal(const ClaudeSession& session, const QString& runtimeSession);

NewAgent resumed(const ClaudeSession& session);

// Asks the process to end, never forces it, and waits. Throws a Failure unless this call saw it go.
Task<> end(ClaudeSession session, Duration timeout, CancelToken token = {});

} // namespace lumvane::SessionControl
