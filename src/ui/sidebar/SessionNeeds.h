#pragma once

#include "core/agents/NewAgent.h"
#include "ui/kit/Value.h"

namespace lumvane {

class LocalSessionStore;
class Navigation;
class RuntimeStore;
class SessionStarter;
class ToolsStore;
class UserActions;

namespace cloud {
class CloudStore;
}

// What a session's row or tile, its menu and the button that starts one read, and what they change. The pages made of
// these alone, home and the grid, take it too.
struct SessionNeeds {
    RuntimeStore& runtime;
    ToolsStore& tools;
    LocalSessionStore& local;
    Navigation& navigation;
    SessionStarter& starter;
    UserActions& actions;
};

// The same, for a view that shows the hosted workspace's agents and computers beside the sessions.
struct SessionAndWorkspaceNeeds : SessionNeeds {
    cloud::CloudStore& cloud;
};

// Starts `agent` from a control that takes no second press while `starting`, which says so until the start ends.
void startOnce(const SessionNeeds& needs, NewAgent agent, const Live<bool>& starting);

} // namespace lumvane
