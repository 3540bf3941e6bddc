#pragma once

#include "terminal/Emulator.h"
#include "terminal/Reflow.h"

#include <array>
#include <bitset>

namespace lumvane::terminal {

// How the next character is written.
struct Pen {
    Style style{};
    std::array<bool, 2> lineDrawing{}; // for the character sets G0 and G1
    bool shiftedOut = false; // G1 is in use

    bool drawsLines() const { return lineDrawing[shiftedOut]; }
};

// The rows, history and cursor of a terminal, and the edits that programs make to them.
class Screen {
public:
    struct SavedCursor {
        WritePosition position{};
        Pen pen{};
        bool origin = false;
    };

    // The main or the alternate screen.
    struct Page {
        Grid grid;
        SavedCursor saved{};
    };

    using TabStops = std::bitset<Emulator::largestSide>;

    Screen(int columns, int rows, int historyLimit);
    static TabStops standardTabStops();

    Modes modes;
    Pen pen;
    TabStops tabStops = standardTabStops();

    int columns() const { return m_columns; }
    int rows() const { return m_page.grid.rows(); }
    const WritePosition& position() const { return m_position; }
    const Page& page() const { return m_page; }
    const Page& mainPage() const { return modes.alternateScreen ? m_hiddenPage : m_page; }
    const History& history() const { return m_history; }
    // The rows [regionTop, regionEnd) scroll.
    int regionTop() const { return m_regionTop; }
    int regionEnd() const { return m_regionEnd; }
    // The row from which a program counts.
    int originRow() const { return modes.origin ? m_regionTop : 0; }
    Damage takeDamage();
    void damageAll() { damage(0, rows()); }

    void printAscii(std::string_view text);
    // `followsText`: nothing came between the last character and this one, so the two may share a cell.
    void print(char32_t character, bool followsText);

    void moveTo(int row, int column);
    void moveToColumn(int column) { moveTo(m_position.row, column); }
    // Stops at the edge of the scroll region.
    void moveDown(int count);
    void tab(int count);
    void lineFeed();
    void reverseLineFeed();
    void saveCursor();
    void restoreCursor();

    void eraseColumns(int from, int to);
    void eraseRows(int from, int to);
    void eraseHistory() { m_history.clear(); }
    void insertCells(int count);
    void deleteCells(int count);
    void insertRows(int count);
    void deleteRows(int count);
    void scrollUp(int count);
    void scrollDown(int count) { shiftDown(m_regionTop, count); }

    void setRegion(int top, int end);
    void useAlternateScreen(bool alternate);
    void softReset();
    void resize(int columns, int rows);

private:
    Line& editRow();
    Style erasedStyle() const { return {.background = pen.style.background}; }
    bool inRegion() const { return m_position.row >= m_regionTop && m_position.row < m_regionEnd; }
    void makeRoom(int width);
    void advance(int width);
    void put(std::u32string_view characters, int width, Style style);
    bool join(char32_t character, int width);
    void shiftUp(int top, int count);
    void shiftDown(int top, int count);
    void damage(int from, int to);
    void renumber();

    int m_columns;
    Page m_page;
    Page m_hiddenPage; // the main screen while the alternate one shows
    History m_history;
    WritePosition m_position;
    int m_regionTop = 0;
    int m_regionEnd;
    std::vector<std::uint8_t> m_damagedRows;
    bool m_renumbered = false;
};

} // namespace lumvane::terminal
