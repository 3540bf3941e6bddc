#pragma once

#include "ui/kit/Page.h"

namespace lumvane {

class ToolsStore;

// The page that shows how much of each coding tool's plan is used.
class UsageView : public Page {
public:
    explicit UsageView(ToolsStore& tools);
};

} // namespace lumvane
