#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// The first run: installs the runtime by itself, and offers the coding tools, past projects and the workspace.
class WelcomeView : public View {
public:
    explicit WelcomeView(AppModel& model);
};

} // namespace lumvane
