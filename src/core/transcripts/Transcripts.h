#pragma once

#include "core/sessions/ClaudeSession.h"

// Where each agent keeps a session's transcript, and what the session last answered. Both search the disk.
namespace lumvane::Transcripts {

std::optional<QString> file(const ClaudeSession& session);
std::optional<QString> lastReply(const ClaudeSession& session);

} // namespace lumvane::Transcripts
