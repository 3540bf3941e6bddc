#pragma once

#include "ui/kit/Stack.h"
#include "ui/sidebar/SessionNeeds.h"

#include <functional>

namespace lumvane {

class FolderSizes;

// The left column of the main window: the way to every page and every session.
class Sidebar : public View {
public:
    // Those of its session rows and workspace sections, and what its header and projects show.
    struct Needs : SessionAndWorkspaceNeeds {
        FolderSizes& folderSizes;
        std::function<int()> needsYouCount;
    };

    explicit Sidebar(const Needs& needs);
};

} // namespace lumvane
