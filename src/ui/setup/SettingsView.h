#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// The content of the Settings window. What it starts belongs to the model, and outlives the window.
class SettingsView : public View {
public:
    SettingsView(AppModel& model, const Action& openComputerTools);
};

} // namespace lumvane
