#pragma once

#include "ui/kit/Stack.h"
#include "ui/sidebar/SessionNeeds.h"

#include <functional>

namespace lumvane {

class FolderSizes;
class Navigation;
class UserActions;
namespace cloud {
class CloudStore;
}

// The left column of the main window: the way to every page and every session.
class Sidebar : public View {
public:
    struct Needs {
        RuntimeStore& runtime;
        ToolsStore& tools;
        LocalSessionStore& local;
        cloud::CloudStore& cloud;
        FolderSizes& folderSizes;
        Navigation& navigation;
        UserActions& actions;
        std::function<int()> needsYouCount;

        SessionNeeds sessions() const { return {runtime, tools, local, navigation, actions}; }
    };

    explicit Sidebar(const Needs& needs);
};

} // namespace lumvane
