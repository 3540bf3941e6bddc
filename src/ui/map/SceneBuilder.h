#pragma once

#include "app/map/MapScene.h"

namespace lumvane {
class LocalSessionStore;
class MapStore;
class RuntimeStore;
class ToolsStore;
namespace cloud {
class CloudStore;
}
} // namespace lumvane

// Turns what the stores hold into the town map's scene.
namespace lumvane::SceneBuilder {

// The stores that the scene shows.
struct Needs {
    RuntimeStore& runtime;
    LocalSessionStore& local;
    ToolsStore& tools;
    MapStore& map;
    cloud::CloudStore& cloud;
};

// Terminals, outside sessions, cloud agents and cloud sessions, in that order. It only reads, and can be watched.
MapScene build(const Needs& stores);

} // namespace lumvane::SceneBuilder
