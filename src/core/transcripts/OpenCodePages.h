#pragma once

#include "core/transcripts/ConversationPage.h"

// opencode keeps no transcript file: its conversations are read from its database.
namespace lumvane::OpenCodePages {

// The newest `most` entries and the to-do list; nothing when the database can't be opened.
std::optional<ConversationPage> page(const QString& sessionID, const QString& database, qsizetype most);

} // namespace lumvane::OpenCodePages
