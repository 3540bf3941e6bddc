#pragma once

#include "ui/kit/Clickable.h"

namespace lumvane {

struct RuntimeTerminal;
struct SessionNeeds;

// One live terminal in the grid: who it is, how it stands, and the end of its screen. A click opens it.
class GridTile : public Clickable {
public:
    GridTile(const SessionNeeds& needs, const Live<RuntimeTerminal>& terminal);
};

} // namespace lumvane
