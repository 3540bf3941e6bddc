#pragma once

#include "ui/kit/Stack.h"
#include "ui/shell/Route.h"

// The table of the main window's pages. Menus and the palette offer only what it holds.
namespace lumvane::Pages {

bool offers(PageID page);
Child build(AppModel& model, const Route& route);

} // namespace lumvane::Pages
