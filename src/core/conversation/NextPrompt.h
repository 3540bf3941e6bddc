#pragma once

#include "core/cloud/NextPromptCall.h"
#include "core/transcripts/TranscriptEntry.h"

// The end of a conversation, from which the hosted service suggests the user's next prompt.
namespace lumvane::NextPrompt {

// The last few turns; nothing unless the agent spoke last.
std::optional<QList<Turn>> turns(const QList<TranscriptEntry>& entries);
// For an agent without a transcript: what its terminal shows, unless that is next to nothing.
std::optional<QList<Turn>> turns(const QString& screen);

} // namespace lumvane::NextPrompt
