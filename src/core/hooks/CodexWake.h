#pragma once

#include "base/Environment.h"
#include "base/Task.h"
#include "core/sessions/ClaudeSession.h"

// One headless turn in an idle Codex session, which has no other way of being woken.
namespace lumvane::CodexWake {

// The turn's final message; a Failure when there is none.
Task<QString> turn(ClaudeSession session, QString prompt, Environment environment, Duration timeout,
                   CancelToken token = {});

// The socket of the Codex server that the process holds open, or else the one of the server that runs the sessions of
// the Codex home's terminals.
std::optional<QString> serverSocket(qint32 pid, const QString& codexHome);

QStringList arguments(const QString& sessionID, const QString& prompt, const std::optional<QString>& socket,
                      const QString& output);

} // namespace lumvane::CodexWake
