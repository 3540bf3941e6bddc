#pragma once

#include "ui/kit/Clickable.h"

namespace lumvane {

class AppModel;
struct RuntimeTerminal;

// One live terminal in the grid: who it is, how it stands, and the end of its screen. A click opens it.
class GridTile : public Clickable {
public:
    GridTile(AppModel& model, const Live<RuntimeTerminal>& terminal);
};

} // namespace lumvane
