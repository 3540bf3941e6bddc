#pragma once

#include "ui/kit/Page.h"

namespace lumvane {

class LocalSessionStore;
class Navigation;
class ToolsStore;
class UserActions;

// The Relays page: the map of who talks to whom, beside the panel in which the user reads and relays.
class RelaysView : public Page {
public:
    // What the page and its parts read and do.
    struct Needs {
        LocalSessionStore& local;
        ToolsStore& tools;
        Navigation& navigation;
        UserActions& actions;
    };

    explicit RelaysView(const Needs& needs);
};

} // namespace lumvane
