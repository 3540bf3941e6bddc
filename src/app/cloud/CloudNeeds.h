#pragma once

namespace lumvane {

class Navigation;
class SessionStarter;
class UserActions;

namespace cloud {
class CloudStore;
}

// What a page of the hosted workspace reads, where it goes next, where it starts a terminal, and who runs what the user
// asks of it.
struct CloudNeeds {
    cloud::CloudStore& cloud;
    Navigation& navigation;
    SessionStarter& starter;
    UserActions& actions;
};

} // namespace lumvane
