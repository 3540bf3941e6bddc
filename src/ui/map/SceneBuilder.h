#pragma once

#include "app/MapScene.h"

namespace lumvane {
class AppModel;
}

// Turns what the stores hold into the town map's scene.
namespace lumvane::SceneBuilder {

// Terminals, outside sessions, cloud agents and cloud sessions, in that order. It only reads, and can be watched.
MapScene build(const AppModel& model);

} // namespace lumvane::SceneBuilder
