#pragma once

#include "core/sessions/ClaudeSession.h"
#include "ui/conversation/SelectionBar.h"
#include "ui/conversation/SideChatPanel.h"

// How a session's page offers side chats. All of it stays away while there is no session, or its tool has none.
namespace lumvane {

class SideChatStore;

using OptionalSession = Value<std::optional<ClaudeSession>>;

// For Page::side.
Child sideChatColumn(const SideChatPanel::Needs& needs, const OptionalSession& session);
// For Page::actions.
Child sideChatButton(SideChatStore& side, const OptionalSession& session);
// For the selection bar.
QList<SelectionAction> sideChatActions(SideChatStore& side, const OptionalSession& session);

} // namespace lumvane
