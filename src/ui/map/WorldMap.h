#pragma once

#include "ui/kit/Page.h"
#include "ui/map/SceneBuilder.h"

namespace lumvane {

class Navigation;
class SessionStarter;

// The map page of the main window: the site's map, or the native one while that is not to be had.
class WorldMap : public Page {
public:
    WorldMap(const SceneBuilder::Needs& stores, Navigation& navigation, SessionStarter& starter);
};

} // namespace lumvane
