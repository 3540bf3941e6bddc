#pragma once

#include "core/sessions/ClaudeSession.h"
#include "ui/conversation/SessionPageNeeds.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// The header's "Changes" and "Move to Lumvane" for an outside session.
class SessionActions : public View {
public:
    SessionActions(const SessionPageNeeds& needs, const Live<ClaudeSession>& session, const Value<bool>& movable,
                   const Binding<bool>& moving);
};

// Asks, while `moving` is set, whether the session is to stop where it runs and continue here.
void confirmsMove(QWidget* page, const SessionPageNeeds& needs, const Live<ClaudeSession>& session,
                  const Binding<bool>& moving);

// Copies the text and brings the session's own window forward, for the user to send it there.
void pasteInItsWindow(const SessionPageNeeds& needs, const ClaudeSession& session, const QString& text);

// What the notice says of a text that was copied because it came once the page of `title` had been left.
QString leftPageNotice(const QString& title);

} // namespace lumvane
