#pragma once

#include "ui/conversation/SideChatPanel.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane {

class BrowserStore;
class SendQueue;

// What the page of a session reads and does, whether the session runs in a terminal of ours or outside: its screen or
// conversation, the composer under it, and the browser and side chats beside it.
struct SessionPageNeeds {
    RuntimeStore& runtime;
    LocalSessionStore& local;
    ToolsStore& tools;
    SideChatStore& side;
    SendQueue& sendQueue;
    BrowserStore& browser;
    cloud::CloudStore& cloud;
    Navigation& navigation;
    SessionStarter& starter;
    UserActions& actions;

    SessionNeeds sessions() const { return {runtime, tools, local, navigation, starter, actions}; }
    SideChatPanel::Needs sideChats() const { return {side, local, tools, cloud, navigation}; }
};

} // namespace lumvane
