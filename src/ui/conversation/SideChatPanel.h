#pragma once

#include "core/conversation/SideChat.h"
#include "core/sessions/ClaudeSession.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class LocalSessionStore;
class Navigation;
class SideChatStore;
class ToolsStore;
namespace cloud {
class CloudStore;
}

// Questions about a session that never reach it: its side chats, the open one's messages, and a composer.
class SideChatPanel : public View {
public:
    struct Needs {
        SideChatStore& side;
        LocalSessionStore& local;
        ToolsStore& tools;
        cloud::CloudStore& cloud;
        Navigation& navigation;
    };

    SideChatPanel(const Needs& needs, const Live<ClaudeSession>& session);

private:
    std::optional<SideChat> chat() const;
    Child header();
    void listChats(Menu& menu) const;
    Child explanation();
    Child conversation(const Uuid& chatID);
    Child composer();

    Needs m_needs;
    Live<ClaudeSession> m_session;
    QString m_sessionID;
    Binding<QString> m_draft;
};

} // namespace lumvane
