#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// The content of the main window: the first-run stage or the sidebar beside a page, under the sheets and alerts.
class RootView : public View {
public:
    explicit RootView(AppModel& model);
};

} // namespace lumvane
