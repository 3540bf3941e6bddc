#pragma once

#include "app/SessionFacts.h"
#include "core/sessions/ClaudeSession.h"
#include "ui/kit/Page.h"

namespace lumvane {

class BrowserStore;
class LocalSessionStore;
class Navigation;
class RuntimeStore;
class SendQueue;
class SideChatStore;
class ToolsStore;
class UserActions;
namespace cloud {
class CloudStore;
}

// The page of a session that was started outside Lumvane: its conversation, a composer, and its side chats.
class ClaudeSessionView : public Page {
public:
    // What the page and its parts read and do.
    struct Needs {
        RuntimeStore& runtime;
        LocalSessionStore& local;
        ToolsStore& tools;
        SideChatStore& side;
        SendQueue& sendQueue;
        BrowserStore& browser;
        cloud::CloudStore& cloud;
        Navigation& navigation;
        UserActions& actions;
    };

    ClaudeSessionView(const Needs& needs, const Live<ClaudeSession>& session);

private:
    QString subtitle() const;
    void addActions();
    Child conversation();
    void addToDraft(const QString& text);

    Needs m_needs;
    Live<ClaudeSession> m_session;
    SessionFacts m_facts;
    Live<QString> m_draft;
    Live<std::optional<QString>> m_suggestion;
    Live<bool> m_moving;
};

} // namespace lumvane
