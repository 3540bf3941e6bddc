#pragma once

#include "ui/kit/Page.h"

namespace lumvane {

class AppModel;

// The map page of the main window: the site's map, or the native one while that is not to be had.
class WorldMap : public Page {
public:
    explicit WorldMap(AppModel& model);
};

} // namespace lumvane
