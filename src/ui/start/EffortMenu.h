#pragma once

#include "ui/kit/Button.h"

namespace lumvane {

// Shows and changes the effort of the sessions to come.
class EffortMenu : public Button {
public:
    EffortMenu();
};

} // namespace lumvane
