#pragma once

#include "ui/kit/Page.h"

namespace lumvane {

class AppModel;

// The page for when nothing is selected: the projects to start a session in, and the conversations to continue.
class HomeView : public Page {
public:
    explicit HomeView(AppModel& model);
};

} // namespace lumvane
