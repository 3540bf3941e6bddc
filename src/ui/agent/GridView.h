#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class AppModel;

// Every live terminal at once, by project. While there is none it shows the home page.
class GridView : public View {
public:
    explicit GridView(AppModel& model);
};

} // namespace lumvane
