#pragma once

#include "core/sessions/SessionRecords.h"
#include "platform/Processes.h"

// Reads Grok's list of open sessions and the folder that it keeps for each.
namespace lumvane::GrokSessions {

QString home();

QList<ClaudeSession> running(const QString& home, const SessionRecords::Liveness& isAlive = Processes::isAlive);

std::optional<QString> folder(const QString& sessionID, const std::optional<QString>& cwd, const QString& home);
std::optional<QString> title(const QString& folder);

// Busy, waiting or idle, from the end of a session's event log.
Word<ClaudeSession::Status> status(const QString& updates);

std::optional<QString> lastReply(const ClaudeSession& session);

} // namespace lumvane::GrokSessions
