/*
 * Scrolls the rows of a grid: for all of them only the ring's start moves, while a part is rotated
 * in place.
 */
#include "terminal/Grid.h"

#include <algorithm>
#include <utility>

namespace lumvane::terminal {

void Grid::rotate(int top, int end, int count)
{
    if (top == 0 && end == rows()) {
        m_first = slot(count);
        return;
    }
    const auto lines = m_lines.begin();
    // Puts row 0 at the front of the storage first, so that the row numbers below are also
    // indices.
    std::rotate(lines, lines + static_cast<std::ptrdiff_t>(std::exchange(m_first, 0)), m_lines.end());
    std::rotate(lines + top, lines + top + count, lines + end);
}

} // namespace lumvane::terminal
