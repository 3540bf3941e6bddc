#pragma once

#include "core/conversation/SideChat.h"
#include "core/sessions/ClaudeSession.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// Questions about a session that never reach it: its side chats, the open one's messages, and a composer.
class SideChatPanel : public View {
public:
    SideChatPanel(AppModel& model, const Live<ClaudeSession>& session);

private:
    std::optional<SideChat> chat() const;
    Child header();
    void listChats(Menu& menu) const;
    Child explanation();
    Child conversation(const Uuid& chatID);
    Child composer();

    AppModel& m_model;
    Live<ClaudeSession> m_session;
    QString m_sessionID;
    Binding<QString> m_draft;
};

} // namespace lumvane
