#pragma once

#include "ui/kit/Page.h"

namespace lumvane {

class Navigation;
namespace cloud {
class CloudStore;
}

// The page of the selected workspace's chat. The window builds it anew for another workspace.
class WorkspaceChatView : public Page {
public:
    WorkspaceChatView(cloud::CloudStore& cloud, Navigation& navigation);
};

} // namespace lumvane
