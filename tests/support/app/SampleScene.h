#pragma once

#include "app/map/MapScene.h"

namespace lumvane::test {

// A believable town of so many people, in every state, in up to six rooms.
MapScene sampleScene(int people);

} // namespace lumvane::test
