#pragma once

#include "core/sessions/ClaudeSession.h"

#include <QJsonObject>

// Where each agent keeps a session's transcript, and what the session last answered. Both search the disk.
namespace lumvane::Transcripts {

std::optional<QString> file(const ClaudeSession& session);
std::optional<QString> lastReply(const ClaudeSession& session);

// The last reply of a Claude Code session, by its id, and the answer that one line of a Codex transcript holds.
std::optional<QString> claudeLastReply(const QString& sessionID);
std::optional<QString> codexAnswer(const QJsonObject& line);

} // namespace lumvane::Transcripts
