#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

struct SessionNeeds;

// Every live terminal at once, by project. While there is none it shows the home page.
class GridView : public View {
public:
    explicit GridView(const SessionNeeds& needs);
};

} // namespace lumvane
