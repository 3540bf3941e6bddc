#pragma once

#include "core/sessions/ClaudeSession.h"
#include "ui/conversation/SelectionBar.h"

// How a session's page offers side chats. All of it stays away while there is no session, or its tool has none.
namespace lumvane {

class AppModel;

using OptionalSession = Value<std::optional<ClaudeSession>>;

// For Page::side.
Child sideChatColumn(AppModel& model, const OptionalSession& session);
// For Page::actions.
Child sideChatButton(AppModel& model, const OptionalSession& session);
// For the selection bar.
QList<SelectionAction> sideChatActions(AppModel& model, const OptionalSession& session);

} // namespace lumvane
