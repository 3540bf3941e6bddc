#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// The left column of the main window: the way to every page and every session.
class Sidebar : public View {
public:
    explicit Sidebar(AppModel& model);
};

} // namespace lumvane
