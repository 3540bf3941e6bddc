#pragma once

#include "ui/kit/Stack.h"
#include "ui/shell/Route.h"

// The table of the main window's pages.
namespace lumvane::Pages {

Child build(AppModel& model, const Route& route);

} // namespace lumvane::Pages
