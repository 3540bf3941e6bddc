#include "terminal/Reflow.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace lumvane::terminal {

namespace {

// Takes lines in order and cuts them into rows. It holds the last screenful; earlier rows go to the history.
class Wrapper {
public:
    Wrapper(History& history, int columns, int rows)
        : m_history(history)
        , m_columns(columns)
        , m_rows(rows)
    {
    }

    int nextRow() const { return m_firstRow + static_cast<int>(m_screen.size()); }

    void add(const Line& line, std::optional<int> cursorColumn = {})
    {
        // Spaces that end a line, coloured or not, make no rows of their own.
        int end = line.size();
        while (!line.wrapped && end > 0 && line.at(end - 1).isSpace())
            --end;

        // A shell whose input just fills a row counts on the cursor standing in the next.
        if (cursorColumn && m_row.size() == m_columns)
            wrapRow();

        for (int from = 0;;) {
            int to = std::min(line.size(), from + m_columns - m_row.size());
            if (line.at(to).width == 0)
                --to;
            if (cursorColumn && (*cursorColumn < to || to >= end)) {
                const int column = m_row.size() + *std::exchange(cursorColumn, {}) - from;
                m_cursor = {nextRow(), std::min(column, m_columns - 1), column == m_columns};
            }
            m_row.append(line, from, to);
            if (to >= end)
                break;
            wrapRow();
            from = to;
        }
        if (!line.wrapped)
            endRow();
    }

    // Shows no row above `topRow`.
    void finish(int topRow, Grid& grid, WritePosition& position)
    {
        while (m_firstRow < std::min(topRow, m_cursor->row))
            scroll();
        grid = Grid(m_rows);
        for (int row = 0; row < std::ssize(m_screen); ++row)
            grid[row] = std::move(m_screen[static_cast<std::size_t>(row)]);
        position = *m_cursor;
        position.row -= m_firstRow;
    }

private:
    void wrapRow()
    {
        m_row.wrapped = true;
        endRow();
    }

    void endRow()
    {
        m_screen.push_back(std::exchange(m_row, {}));
        if (std::ssize(m_screen) <= m_rows)
            return;
        if (m_cursor && m_cursor->row == m_firstRow)
            m_screen.pop_back();
        else
            scroll();
    }

    void scroll()
    {
        m_history.push(m_screen.front());
        m_screen.pop_front();
        ++m_firstRow;
    }

    History& m_history;
    int m_columns;
    int m_rows;
    Line m_row;
    std::deque<Line> m_screen;
    int m_firstRow = 0;
    std::optional<WritePosition> m_cursor;
};

} // namespace

void reflow(History& history, Grid& grid, WritePosition& position, int columns, int rows, bool sameWidth)
{
    History old(history.limit());
    if (sameWidth) {
        // Rows wrap as they did, and a screen takes back no more than its rows.
        const int from = std::max(0, history.size() - rows);
        for (int index = from; index < history.size(); ++index)
            old.push(history.at(index));
        history.dropNewest(history.size() - from);
    } else {
        old = std::exchange(history, History(history.limit()));
    }
    Wrapper wrapper(history, columns, rows);
    for (int index = 0; index < old.size(); ++index)
        wrapper.add(old.at(index));

    int last = grid.rows() - 1;
    while (last > position.row && std::ranges::all_of(grid[last].cells(), &Cell::isBlank))
        --last;
    grid[last].wrapped = false;

    // A full screen takes lines back from the history as it grows; a cleared one must not.
    const int topRow = last == grid.rows() - 1 ? 0 : wrapper.nextRow();
    for (int row = 0; row <= last; ++row)
        wrapper.add(grid[row], row == position.row ? std::optional(position.column + position.pastEdge) : std::nullopt);
    wrapper.finish(topRow, grid, position);
}

} // namespace lumvane::terminal
