#pragma once

namespace lumvane {

class Navigation;
class UserActions;

namespace cloud {
class CloudStore;
}

// What a page of the hosted workspace reads, where it goes next, and who runs what the user asks of it.
struct CloudNeeds {
    cloud::CloudStore& cloud;
    Navigation& navigation;
    UserActions& actions;
};

} // namespace lumvane
