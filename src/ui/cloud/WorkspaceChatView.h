#pragma once

#include "ui/kit/Page.h"

namespace lumvane {

class AppModel;

// The page of the selected workspace's chat. The window builds it anew for another workspace.
class WorkspaceChatView : public Page {
public:
    explicit WorkspaceChatView(AppModel& model);
};

} // namespace lumvane
