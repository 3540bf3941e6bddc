#pragma once

#include "app/sessions/SessionFacts.h"
#include "core/sessions/ClaudeSession.h"
#include "ui/conversation/SessionPageNeeds.h"
#include "ui/kit/Page.h"

namespace lumvane {

// The page of a session that was started outside Lumvane: its conversation, a composer, and its side chats.
class ClaudeSessionView : public Page {
public:
    ClaudeSessionView(const SessionPageNeeds& needs, const Live<ClaudeSession>& session);

private:
    QString subtitle() const;
    void addActions();
    Child conversation();
    void addToDraft(const QString& text);

    SessionPageNeeds m_needs;
    Live<ClaudeSession> m_session;
    SessionFacts m_facts;
    Live<QString> m_draft;
    Live<std::optional<QString>> m_suggestion;
    Live<bool> m_moving;
};

} // namespace lumvane
