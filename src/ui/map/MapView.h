#pragma once

#include "ui/map/SessionFigure.h"

namespace lumvane {

// The town map that the application draws by itself: the counts, and a card for each room with its people.
class MapView : public View {
public:
    MapView(const Live<MapScene>& scene, const SessionFigure::Open& open, const Action& newSession);
};

} // namespace lumvane
