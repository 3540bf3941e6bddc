#pragma once

#include "ui/kit/Page.h"

namespace lumvane {

struct CloudNeeds;
namespace cloud {
class CloudStore;
}

// The page of the selected workspace's chat. The window builds it anew for another workspace.
class WorkspaceChatView : public Page {
public:
    explicit WorkspaceChatView(const CloudNeeds& needs);
};

} // namespace lumvane
