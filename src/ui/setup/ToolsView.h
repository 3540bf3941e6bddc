#pragma once

#include "ui/kit/Page.h"

namespace lumvane {

class AppModel;

// The page on which the coding tools are set up, with their permissions, history and message hooks.
class ToolsView : public Page {
public:
    explicit ToolsView(AppModel& model);
};

} // namespace lumvane
