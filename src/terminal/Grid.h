#pragma once

#include "terminal/Line.h"

namespace lumvane::terminal {

// The rows of one screen, in a ring: scrolling all of them moves none.
class Grid {
public:
    explicit Grid(int rows = 0)
        : m_lines(static_cast<std::size_t>(rows))
    {
    }

    int rows() const { return static_cast<int>(m_lines.size()); }
    Line& operator[](int row) { return m_lines[slot(row)]; }
    const Line& operator[](int row) const { return m_lines[slot(row)]; }

    // Moves the rows [top, end) up by `count`; those that leave at the top come in at the end.
    void rotate(int top, int end, int count);

private:
    std::size_t slot(int row) const
    {
        const auto index = m_first + static_cast<std::size_t>(row);
        return index < m_lines.size() ? index : index - m_lines.size();
    }

    std::vector<Line> m_lines;
    std::size_t m_first = 0;
};

} // namespace lumvane::terminal
