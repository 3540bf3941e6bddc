/*
 * Keeps the rows, cursor and scroll region of a terminal and applies the edits that its output
 * asks for. Printed text passes through makeRoom, which wraps and scrolls where needed, then into
 * the cursor's row through editRow, and advance moves the cursor on. The cursor never leaves the
 * page: a character in the last column sets pastEdge instead, and the wrap waits for the next
 * character. Edits mark the rows they touch, and takeDamage hands the marks out and clears them.
 */
#include "terminal/Screen.h"

#include "terminal/Unicode.h"

#include <algorithm>
#include <utility>

namespace lumvane::terminal {

namespace {

constexpr std::size_t tabWidth = 8;

// At least 2, so that a wide character fits into an empty row; makeRoom relies on it.
int clampedColumns(int columns)
{
    return std::clamp(columns, 2, Emulator::largestSide);
}

int clampedRows(int rows)
{
    return std::clamp(rows, 1, Emulator::largestSide);
}

// A full-screen program draws again after a resize, so its rows are only cut.
Grid cropped(Grid& grid, int columns, int rows)
{
    Grid result(rows);
    for (int row = 0; row < std::min(rows, grid.rows()); ++row) {
        result[row] = std::move(grid[row]);
        result[row].truncate(columns);
        // The row's continuation was not wrapped for the new width, so the row must not count as
        // running on into the next.
        result[row].wrapped = false;
    }
    return result;
}

} // namespace

Screen::Screen(int columns, int rows, int historyLimit)
    : m_columns(clampedColumns(columns))
    , m_page{Grid(clampedRows(rows))}
    , m_hiddenPage{Grid()}
    , m_history(std::max(historyLimit, 0))
    , m_regionEnd(clampedRows(rows))
{
    renumber();
}

Screen::TabStops Screen::standardTabStops()
{
    TabStops stops;
    // Sets 0, 8, 16 and so on up to the largest width, so a resize needs no new stops.
    for (std::size_t column = 0; column < stops.size(); column += tabWidth)
        stops.set(column);
    return stops;
}

Damage Screen::takeDamage()
{
    Damage damage{{}, std::exchange(m_renumbered, false)};
    for (int row = 0; row < rows(); ++row) {
        // Reading a mark clears it, so a second call with no edit between returns no rows.
        if (std::exchange(m_damagedRows[static_cast<std::size_t>(row)], false))
            damage.rows.push_back(row);
    }
    return damage;
}

void Screen::printAscii(std::string_view text)
{
    while (!text.empty()) {
        // Room for one cell is enough, as the run is cut to what the row has left. From column 75
        // of 80, 12 characters go out as 5, then 7 on the next row. Without automatic wrap,
        // makeRoom goes back to the last column, and the characters left over replace one another
        // there.
        makeRoom(1);
        const auto run = text.substr(0, static_cast<std::size_t>(m_columns - m_position.column));
        const int width = static_cast<int>(run.size());
        if (modes.insert)
            insertCells(width);
        editRow().writeAscii(m_position.column, run, pen.style);
        advance(width);
        text.remove_prefix(run.size());
    }
}

void Screen::print(char32_t character, bool followsText)
{
    const int width = characterWidth(character);
    // A mark of width 0 tries to join whatever came before; a character with a width does so only
    // right after text. A mark that finds no cell to join is dropped.
    const bool joined = (width == 0 || (followsText && mayContinueCluster(character))) && join(character, width);
    if (!joined && width > 0)
        put({&character, 1}, width, pen.style);
}

// Here `row` counts from the top of the screen even in origin mode, which only narrows the range:
// with the region [5, 20), row 0 becomes 5. The assignment also clears pastEdge.
void Screen::moveTo(int row, int column)
{
    const int end = modes.origin ? m_regionEnd : rows();
    m_position = {std::clamp(row, originRow(), end - 1), std::clamp(column, 0, m_columns - 1)};
}

// A negative count moves up. An edge of the region stops only a cursor that starts on its inner
// side: with the region [5, 20) of 24 rows, a long move down from row 10 ends at 19, and from row
// 21 at 23.
void Screen::moveDown(int count)
{
    const int top = m_position.row >= m_regionTop ? m_regionTop : 0;
    const int end = m_position.row < m_regionEnd ? m_regionEnd : rows();
    moveTo(std::clamp(m_position.row + count, top, end - 1), m_position.column);
}

// Walks column by column and counts a step at each stop; a negative count walks left. With
// standard stops, two tabs from column 3 pass 8 and end at 16.
void Screen::tab(int count)
{
    const int step = count > 0 ? 1 : -1;
    const int edge = count > 0 ? m_columns - 1 : 0;
    int column = m_position.column;
    while (count != 0 && column != edge) {
        column += step;
        if (tabStops[static_cast<std::size_t>(column)])
            count -= step;
    }
    // A cursor that can't move keeps its pastEdge, which moveToColumn would clear.
    if (column != m_position.column)
        moveToColumn(column);
}

void Screen::lineFeed()
{
    m_position.pastEdge = false;
    // Only the last row of the region scrolls. Below the region, moveDown stops at the last row of
    // the screen and nothing scrolls.
    if (m_position.row == m_regionEnd - 1)
        scrollUp(1);
    else
        moveDown(1);
}

void Screen::reverseLineFeed()
{
    if (m_position.row == m_regionTop)
        scrollDown(1);
    // Also runs after a scroll: the cursor is then at the region's top, so it stays there and only
    // loses pastEdge.
    moveDown(-1);
}

void Screen::saveCursor()
{
    m_page.saved = {m_position, pen, modes.origin};
}

void Screen::restoreCursor()
{
    pen = m_page.saved.pen;
    // Must come before moveTo, which clamps the row by this mode.
    modes.origin = m_page.saved.origin;
    moveTo(m_page.saved.position.row, m_page.saved.position.column);
}

void Screen::eraseColumns(int from, int to)
{
    Line& line = editRow();
    if (from >= m_columns)
        return;
    line.fill(from, std::min(to, m_columns), erasedStyle());
    // Once its end is erased, the row no longer runs on into the next; a shorter erase keeps the
    // link.
    line.wrapped &= to < m_columns;
}

void Screen::eraseRows(int from, int to)
{
    for (int row = from; row < to; ++row) {
        m_page.grid[row].clear();
        if (pen.style.background != Color{})
            m_page.grid[row].fill(0, m_columns, erasedStyle());
    }
    damage(from, to);
}

void Screen::insertCells(int count)
{
    Line& line = editRow();
    line.insert(m_position.column, std::min(count, m_columns - m_position.column), erasedStyle());
    // Drops the cells that were pushed over the right edge.
    line.truncate(m_columns);
    m_position.pastEdge = false;
}

void Screen::deleteCells(int count)
{
    count = std::min(count, m_columns - m_position.column);
    Line& line = editRow();
    line.remove(m_position.column, count);
    // Deleting 5 cells at column 10 of 80 moves those from 15 on to the left and leaves columns 75
    // to 79 to fill.
    line.fill(m_columns - count, m_columns, erasedStyle());
    m_position.pastEdge = false;
}

void Screen::insertRows(int count)
{
    if (!inRegion())
        return;
    shiftDown(m_position.row, count);
    moveToColumn(0);
}

void Screen::deleteRows(int count)
{
    if (!inRegion())
        return;
    shiftUp(m_position.row, count);
    moveToColumn(0);
}

void Screen::scrollUp(int count)
{
    // A region at the top feeds the history too: that is how programs print above a fixed input box.
    if (m_regionTop == 0 && !modes.alternateScreen) {
        // The rows go to the history before shiftUp rotates and erases them. A count larger than
        // the region adds no blank lines.
        for (int row = 0; row < std::min(count, m_regionEnd); ++row)
            m_history.push(m_page.grid[row]);
    }
    shiftUp(m_regionTop, count);
}

void Screen::setRegion(int top, int end)
{
    end = std::min(end, rows());
    // A region needs two rows; a smaller one changes neither the region nor the cursor.
    if (end - top < 2)
        return;
    m_regionTop = top;
    m_regionEnd = end;
    moveTo(0, 0);
}

void Screen::useAlternateScreen(bool alternate)
{
    if (modes.alternateScreen == alternate)
        return;
    // The main page waits in m_hiddenPage with its saved cursor, while an alternate page starts
    // empty and is thrown away on return. m_position belongs to neither page and stays as it is.
    modes.alternateScreen = alternate;
    if (alternate)
        m_hiddenPage = std::exchange(m_page, {Grid(rows())});
    else
        m_page = std::exchange(m_hiddenPage, {Grid()});
    renumber();
}

void Screen::softReset()
{
    modes.applicationCursorKeys = modes.insert = modes.origin = false;
    modes.autoWrap = modes.cursorVisible = true;
    pen = {};
    m_page.saved = {};
    m_regionTop = 0;
    m_regionEnd = rows();
}

void Screen::resize(int newColumns, int newRows)
{
    newColumns = clampedColumns(newColumns);
    newRows = clampedRows(newRows);
    if (newColumns == m_columns && newRows == rows())
        return;

    // Must be taken before m_columns changes.
    const bool sameWidth = newColumns == m_columns;
    m_columns = newColumns;
    m_regionTop = 0;
    m_regionEnd = newRows;
    if (modes.alternateScreen) {
        // The main page has no live cursor while it is hidden, so it is wrapped around its saved
        // one. The page that shows is cropped, and the live cursor is clamped to it.
        reflow(m_history, m_hiddenPage.grid, m_hiddenPage.saved.position, newColumns, newRows, sameWidth);
        m_page.grid = cropped(m_page.grid, newColumns, newRows);
        moveTo(m_position.row, m_position.column);
    } else {
        reflow(m_history, m_page.grid, m_position, newColumns, newRows, sameWidth);
    }
    WritePosition& saved = m_page.saved.position;
    // The saved cursor of the page that shows is only clamped, not moved along with its character,
    // and loses pastEdge.
    saved = {std::min(saved.row, newRows - 1), std::min(saved.column, newColumns - 1)};
    renumber();
}

// Marks the row of the cursor as damaged, whether or not the caller goes on to change it.
Line& Screen::editRow()
{
    m_damagedRows[static_cast<std::size_t>(m_position.row)] = true;
    return m_page.grid[m_position.row];
}

void Screen::makeRoom(int width)
{
    if (!m_position.pastEdge && m_position.column + width <= m_columns)
        return;
    // Moves back just far enough: a wide character at column 79 of 80 goes to 78.
    if (!modes.autoWrap)
        return moveToColumn(m_columns - width);

    Line& line = editRow();
    // A wide character that meets one free column leaves it out of the row, so 79 cells remain of
    // 80 and the gap doesn't count as text.
    if (!m_position.pastEdge)
        line.truncate(m_position.column);
    // Set before the line feed, which may push this row to the history and put another in its
    // place.
    line.wrapped = true;
    lineFeed();
    m_position.column = 0;
}

void Screen::advance(int width)
{
    // At column 78 of 80, a wide character sets pastEdge and leaves the cursor at 78 + 2 - 1 = 79,
    // on its second half.
    m_position.pastEdge = m_position.column + width == m_columns;
    m_position.column += width - m_position.pastEdge;
}

void Screen::put(std::u32string_view characters, int width, Style style)
{
    makeRoom(width);
    if (modes.insert)
        insertCells(width);
    editRow().write(m_position.column, characters, width, style);
    advance(width);
}

// Adds a character to the cell before the cursor, when it belongs there.
bool Screen::join(char32_t character, int width)
{
    Line& line = editRow();
    // With pastEdge the cursor stands on the last character itself, otherwise one column after it.
    // In column 0 there is no cell before it, and the row above isn't searched.
    int column = m_position.column - !m_position.pastEdge;
    if (column < 0)
        return false;
    column -= line.at(column).width == 0;

    std::u32string cluster = line.characters(column);
    // A mark needs only space in the cluster; a character with a width must also continue it by
    // the grapheme rules.
    if (width == 0 ? cluster.size() >= longestCluster : !continuesCluster(cluster, character))
        return false;
    cluster += character;

    const Cell cell = line.at(column);
    // When the cell is wide enough, only its contents change and the cursor stays, pastEdge
    // included.
    if (clusterWidth(cluster) <= cell.width) {
        line.write(column, cluster, cell.width, cell.style);
        return true;
    }
    // The cluster has grown from one column to two, as a digit does with U+FE0F, so it is put
    // again from its first column. In insert mode the old cell goes first, since put makes room
    // for two. In the last column, makeRoom cuts the old cell off and wraps the whole cluster.
    moveToColumn(column);
    if (modes.insert)
        deleteCells(1);
    put(cluster, 2, cell.style);
    return true;
}

void Screen::shiftUp(int top, int count)
{
    count = std::min(count, m_regionEnd - top);
    // Rows that leave at the top come round to the bottom, where they are erased for reuse.
    m_page.grid.rotate(top, m_regionEnd, count);
    eraseRows(m_regionEnd - count, m_regionEnd);
    damage(top, m_regionEnd);
}

void Screen::shiftDown(int top, int count)
{
    count = std::min(count, m_regionEnd - top);
    // Rotating up by all but `count` rows is a shift down: for 24 rows and a count of 1, a turn of
    // 23 brings the last row to the top.
    m_page.grid.rotate(top, m_regionEnd, m_regionEnd - top - count);
    eraseRows(top, top + count);
    damage(top, m_regionEnd);
}

void Screen::damage(int from, int to)
{
    std::fill(m_damagedRows.begin() + from, m_damagedRows.begin() + to, std::uint8_t{true});
}

// For when row numbers come to mean other rows, after a switch of pages or a resize. Assigning
// also fits the marks to the new number of rows, so it must follow the change of the grid.
void Screen::renumber()
{
    m_damagedRows.assign(static_cast<std::size_t>(rows()), true);
    m_renumbered = true;
}

} // namespace lumvane::terminal
