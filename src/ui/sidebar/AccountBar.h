#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// The foot of the sidebar: the menu of workspaces, or the ways to sign in.
class AccountBar : public View {
public:
    explicit AccountBar(AppModel& model);
};

} // namespace lumvane
