#pragma once

#include "ui/kit/Page.h"

namespace lumvane {

struct SessionNeeds;

// The page for when nothing is selected: the projects to start a session in, and the conversations to continue.
class HomeView : public Page {
public:
    explicit HomeView(const SessionNeeds& needs);
};

} // namespace lumvane
