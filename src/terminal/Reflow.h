#pragma once

#include "terminal/Grid.h"
#include "terminal/History.h"

namespace lumvane::terminal {

// Where the next character goes.
struct WritePosition {
    int row = 0;
    int column = 0;
    bool pastEdge = false; // the last column was just written: the next character wraps
};

// Wraps history and screen anew for another size. The position stays with its character, and on the screen. At the
// width that the rows were wrapped at, only the rows that the screen may take back from the history go through again.
void reflow(History& history, Grid& grid, WritePosition& position, int columns, int rows, bool sameWidth = false);

} // namespace lumvane::terminal
