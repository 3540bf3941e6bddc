#pragma once

#include "ui/kit/Page.h"

namespace lumvane {

class LocalSessionStore;
class RuntimeStore;
class ToolsStore;
class UserActions;

// The page on which the coding tools are set up, with their permissions, history and message hooks.
class ToolsView : public Page {
public:
    struct Needs {
        RuntimeStore& runtime;
        ToolsStore& tools;
        LocalSessionStore& local;
        UserActions& actions;
    };

    explicit ToolsView(const Needs& needs);
};

} // namespace lumvane
