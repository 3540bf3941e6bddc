#pragma once

#include "ui/kit/Page.h"

namespace lumvane {

class AppModel;

// The page that shows how much of each coding tool's plan is used.
class UsageView : public Page {
public:
    explicit UsageView(AppModel& model);
};

} // namespace lumvane
