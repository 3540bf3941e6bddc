/*
 * Turns a terminal's state into bytes that rebuild it when a terminal of the same size reads them.
 * One ReplayWriter makes one replay: it appends to a single string and remembers the style that it
 * last sent, so that a cell costs only what differs from the one before. Rows go first, while the
 * reader still has its full scroll region and standard modes; tab stops, cursor, modes and titles
 * follow. The bytes of a sequence that the parser has not finished come last, so that the
 * program's next output completes it.
 */
#include "terminal/Replay.h"

#include "terminal/ColorText.h"
#include "terminal/Interpreter.h"
#include "terminal/Sgr.h"
#include "terminal/Unicode.h"

#include <algorithm>
#include <utility>

namespace lumvane::terminal {

namespace {

// A few bytes of output can put a long address on every other cell.
constexpr std::size_t mostBytesWithLinks = 8 << 20;

class ReplayWriter {
public:
    explicit ReplayWriter(const Interpreter& interpreter)
        : m_interpreter(interpreter)
        , m_screen(interpreter.screen())
    {
    }

    std::string write(int historyLines)
    {
        // The full reset gives the reader the state that the rest starts from: m_style is plain,
        // and only what differs from the standard modes is sent.
        m_bytes = "\033c";
        const History& history = m_screen.history();
        // Clamped to what the history holds: of 500 lines, 100 wanted start at index 400, and 900
        // wanted start at 0.
        for (int index = history.size() - std::clamp(historyLines, 0, history.size()); index < history.size(); ++index)
            writeLine(history.at(index));
        // With the alternate screen on, the main page goes first. Mode 1049 saves the cursor as
        // ESC 7 does and then switches, so the second call writes the page that shows, with a
        // saved cursor of its own.
        writePage(m_screen.mainPage(), m_screen.modes.alternateScreen ? "\033[?1049h" : "\0337");
        if (m_screen.modes.alternateScreen)
            writePage(m_screen.page(), "\0337");
        writeTabStops();
        writeCursor();
        writeModes();
        writeTitles();
        return std::move(m_bytes) + m_interpreter.parser().unfinished();
    }

private:
    // How the row before ended, which decides what must come before the next one.
    enum class Previous { none, ended, wrapped };

    void writePage(const Screen::Page& page, std::string_view saveCursor)
    {
        for (int row = 0; row < page.grid.rows(); ++row)
            writeLine(page.grid[row]);
        // Keeps the first row of a following page from being joined to the last row of this one.
        m_previous = Previous::none;

        // A save takes position, pen and origin mode together, so all three are set up before it.
        // Origin mode comes before the move because switching it homes the cursor. The region is
        // still the whole screen here, so the row needs no offset.
        writePrivateMode(6, page.saved.origin);
        moveTo(page.saved.position.row, page.saved.position.column);
        writePen(page.saved.pen);
        m_bytes += saveCursor;
        // The rows of a following page, and the cell that writeCursor may write again, need a
        // plain pen and the ordinary character sets.
        writePen({});
        writePrivateMode(6, false);
    }

    void writeLine(const Line& line)
    {
        if (m_previous == Previous::ended) {
            m_bytes += "\r\n";
        } else if (m_previous == Previous::wrapped) {
            // The wrap is made by a stand-in for the first character, in a style that colours no new row.
            m_bytes.append(static_cast<std::size_t>(std::max(m_columnsLeft - (line.at(0).width == 2), 0)), ' ');
            m_bytes += line.at(0).width == 2 ? "\u3000\r\033[K" : " \r\033[K";
        }
        for (int column = 0; column < line.size(); ++column)
            writeCell(line, column);
        // Done before the line break, since a row that scrolls in takes the background of the pen.
        writeStyle({});
        m_previous = line.wrapped ? Previous::wrapped : Previous::ended;
        m_columnsLeft = m_screen.columns() - line.size();
    }

    void writeCell(const Line& line, int column)
    {
        const Cell cell = line.at(column);
        // The second half of a wide character; writing the first half has filled it.
        if (cell.width == 0)
            return;
        writeStyle(cell.style);
        if (cell.code < 0x80) {
            m_bytes += static_cast<char>(cell.code);
            return;
        }
        const std::u32string characters = line.characters(column);
        // Steps over the second half of a wide neighbour: for column 5 after a wide character in 3
        // and 4, this is 3. Two characters that the program kept in separate cells would otherwise
        // join when they are read one right after the other.
        const int before = column - (line.at(column - 1).width == 0 ? 2 : 1);
        if (continuesCluster(line.characters(before), characters.front()))
            m_bytes += encodeSgr(m_style); // any sequence keeps the two apart
        for (const char32_t character : characters)
            appendUtf8(m_bytes, character);
    }

    // Sends the link and the rest apart, because SGR carries no link. Taking over the new link
    // before the comparison keeps a change of link alone from sending an SGR too.
    void writeStyle(Style style)
    {
        if (style.link != m_style.link) {
            // Past the limit a link goes out with an empty address, which ends any link; the text
            // itself still follows.
            const auto address = m_bytes.size() < mostBytesWithLinks ? m_interpreter.links().address(style.link) : "";
            writeSystemCommand("8;;" + std::string(address));
            m_style.link = style.link;
        }
        if (style != m_style)
            m_bytes += encodeSgr(style);
        m_style = style;
    }

    // Sends both character sets and the shift each time, as only the style is remembered.
    void writePen(const Pen& pen)
    {
        writeStyle(pen.style);
        m_bytes += pen.lineDrawing[0] ? "\033(0" : "\033(B";
        m_bytes += pen.lineDrawing[1] ? "\033)0" : "\033)B";
        m_bytes += pen.shiftedOut ? '\x0e' : '\x0f';
    }

    void writeTabStops()
    {
        if (m_screen.tabStops == Screen::standardTabStops())
            return;
        // A stop is set at the cursor's column, so the cursor visits each one; writeCursor puts it
        // in its place afterwards.
        m_bytes += "\033[3g";
        for (int column = 0; column < m_screen.columns(); ++column) {
            if (m_screen.tabStops[static_cast<std::size_t>(column)]) {
                moveTo(0, column);
                m_bytes += "\033H";
            }
        }
    }

    void writeCursor()
    {
        // Rows count from 1 in the sequence and the end is exclusive here, so the region [2, 20)
        // goes out as 3;20. Setting a region homes the cursor, so this must come before the move.
        m_bytes +=
            "\033[" + std::to_string(m_screen.regionTop() + 1) + ';' + std::to_string(m_screen.regionEnd()) + 'r';
        writePrivateMode(6, m_screen.modes.origin);

        // Only writing the last character again leaves the cursor past the edge.
        const auto [row, column, pastEdge] = m_screen.position();
        const Line& line = m_screen.page().grid[row];
        // A wide character at the edge of 80 columns has its second half under the cursor at 79,
        // so it is written again from 78.
        const int start = column - (pastEdge && line.at(column).width == 0);
        moveTo(row - m_screen.originRow(), start);
        if (pastEdge)
            writeCell(line, start);
        // Comes after the cell, which changes the style and must not be read as line drawing.
        writePen(m_screen.pen);
    }

    void writeModes()
    {
        const Modes& modes = m_screen.modes;
        const Modes standard;
        // The steady cursor shapes are numbered 2, 4 and 6, so shape 1 gives 2 * 1 + 2 = 4.
        if (modes.cursorShape != standard.cursorShape)
            m_bytes += "\033[" + std::to_string(2 * static_cast<int>(modes.cursorShape) + 2) + " q";
        for (const auto [number, flag] : flagModes) {
            if (modes.*flag != standard.*flag)
                writePrivateMode(number, modes.*flag);
        }
        for (const auto [number, tracking] : mouseModes) {
            if (modes.mouseTracking == tracking)
                writePrivateMode(number, true);
        }
        // Insert mode would push cells aside, so it waits until the last cell is written.
        if (modes.insert)
            m_bytes += "\033[4h";
        if (modes.newLine)
            m_bytes += "\033[20h";
        if (modes.foreground != standard.foreground)
            writeSystemCommand("10;" + formatColor(modes.foreground));
        if (modes.background != standard.background)
            writeSystemCommand("11;" + formatColor(modes.background));
    }

    // Each saved title is pushed in turn, so that the program's later pops take back the same ones.
    void writeTitles()
    {
        std::string_view title;
        for (const std::string& saved : m_interpreter.savedTitles()) {
            writeTitle(title, saved);
            m_bytes += "\033[22t";
        }
        writeTitle(title, m_interpreter.title());
    }

    void writeTitle(std::string_view& current, std::string_view title)
    {
        // For the saved titles a and a and the present title b, this sends a once and b once, with
        // two pushes between them.
        if (title != current)
            writeSystemCommand("2;" + std::string(title));
        current = title;
    }

    void moveTo(int row, int column)
    {
        m_bytes += "\033[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
    }

    void writePrivateMode(int number, bool on) { m_bytes += "\033[?" + std::to_string(number) + (on ? 'h' : 'l'); }
    void writeSystemCommand(const std::string& text) { m_bytes += "\033]" + text + "\033\\"; }

    const Interpreter& m_interpreter;
    const Screen& m_screen;
    std::string m_bytes;
    Style m_style;
    Previous m_previous = Previous::none;
    // Columns that the last written row left free; read only when that row wrapped.
    int m_columnsLeft = 0;
};

} // namespace

std::string writeReplay(const Interpreter& interpreter, int historyLines)
{
    return ReplayWriter(interpreter).write(historyLines);
}

} // namespace lumvane::terminal
