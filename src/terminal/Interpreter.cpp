/*
 * Carries out what a program's output asks for: text, control bytes, escape sequences, control
 * sequences and system commands each have a handler. Most of them change the Screen, which holds
 * cursor, pen, modes and history, while titles and links are kept here. Queries are answered
 * through reply(), and titles, status and clipboard go out through the other callbacks. The
 * handlers share m_lastCharacter: printing sets it and the rest clear it, so it tells whether a
 * character came directly before. Control sequences that controlSequence() doesn't know go on to
 * plainSequence() if they have neither marker nor intermediate.
 */
#include "terminal/Interpreter.h"

#include "terminal/Base64.h"
#include "terminal/ColorText.h"
#include "terminal/Sgr.h"
#include "terminal/Unicode.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace lumvane::terminal {

namespace {

// In bytes of UTF-8, not characters.
constexpr std::size_t longestTitle = 1024;
// Bounds what a program can pile up by pushing titles without taking them back.
constexpr std::size_t mostSavedTitles = 10;
constexpr int originMode = 6;
constexpr int alternateScreenWithCursorMode = 1049;

// All three numbers switch the screen, but only 1049 also saves and restores the cursor.
bool isAlternateScreenMode(int number)
{
    return number == 47 || number == 1047 || number == alternateScreenWithCursorMode;
}

// The table runs from '_' to '~', so 'q' is entry 18, a horizontal line. The character must be
// printable ASCII; those before '_' stand for themselves.
char32_t lineDrawingCharacter(char character)
{
    constexpr std::u32string_view fromUnderscore = U" ◆▒␉␌␍␊°±␤␋┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·";
    return character >= '_' ? fromUnderscore[static_cast<std::size_t>(character - '_')]
                            : static_cast<char32_t>(character);
}

// Takes the text up to the first semicolon off the front.
std::string_view takeField(std::string_view& text)
{
    const auto field = text.substr(0, text.find(';'));
    // Without a semicolon the field is the whole text, and there is no separator to skip.
    text.remove_prefix(std::min(field.size() + 1, text.size()));
    return field;
}

// Gives each part a byte of its own, so one switch can tell whole sequences apart. A part that is
// absent is 0.
constexpr int key(char marker, char intermediate, char command)
{
    return marker << 16 | intermediate << 8 | command;
}

// An answer repeats the marker of its query: "\033[?" for '?', plain "\033[" for none.
std::string controlPrefix(char marker)
{
    return marker ? std::string("\033[") + marker : "\033[";
}

} // namespace

Interpreter::Interpreter(int columns, int rows, Callbacks callbacks, int historyLimit)
    : m_callbacks(std::move(callbacks))
    , m_screen(columns, rows, historyLimit)
{
}

// The text must not be empty, as its last character is remembered. Line drawing goes through
// print() one character at a time, so what is remembered there is the drawn character, and
// repeating it needs no second translation.
void Interpreter::printAscii(std::string_view text)
{
    if (m_screen.pen.drawsLines()) {
        for (const char character : text)
            print(lineDrawingCharacter(character));
        return;
    }
    m_screen.printAscii(text);
    m_lastCharacter = static_cast<char32_t>(text.back());
}

void Interpreter::print(char32_t character)
{
    // The second argument says whether a character was printed directly before, with no control or
    // sequence between.
    m_screen.print(character, m_lastCharacter != 0);
    m_lastCharacter = character;
}

void Interpreter::control(char byte)
{
    m_lastCharacter = 0;
    switch (byte) {
    case '\b':
        return m_screen.moveToColumn(m_screen.position().column - 1);
    case '\t':
        return m_screen.tab(1);
    // Vertical tab and form feed act as line feeds. The cursor keeps its column unless the program
    // has set the newLine mode.
    case '\n':
    case '\v':
    case '\f':
        m_screen.lineFeed();
        if (m_screen.modes.newLine)
            m_screen.moveToColumn(0);
        return;
    case '\r':
        return m_screen.moveToColumn(0);
    case 0x0e: // shift out
    case 0x0f: // shift in
        m_screen.pen.shiftedOut = byte == 0x0e;
        return;
    }
}

void Interpreter::escape(const Sequence& sequence)
{
    m_lastCharacter = 0;
    if (sequence.intermediate == '(' || sequence.intermediate == ')')
        m_screen.pen.lineDrawing[sequence.intermediate == ')'] = sequence.command == '0';
    // Other sequences with an intermediate are ignored. Without this, ESC # 8 would be taken for
    // ESC 8 and restore the cursor.
    if (sequence.intermediate)
        return;

    switch (sequence.command) {
    case '7':
        return m_screen.saveCursor();
    case '8':
        return m_screen.restoreCursor();
    case 'D':
        return m_screen.lineFeed();
    case 'E':
        m_screen.lineFeed();
        return m_screen.moveToColumn(0);
    case 'H':
        m_screen.tabStops.set(static_cast<std::size_t>(m_screen.position().column));
        return;
    case 'M':
        return m_screen.reverseLineFeed();
    case 'c':
        return reset();
    }
}

void Interpreter::controlSequence(const Sequence& sequence)
{
    // Cleared as for any sequence, but kept in a local for the repetition below.
    const char32_t lastCharacter = std::exchange(m_lastCharacter, 0);
    switch (key(sequence.marker, sequence.intermediate, sequence.command)) {
    case key(0, 0, 'm'):
        return applySgr(m_screen.pen.style, sequence);
    // Repeats the character printed directly before, if there was one. The limit keeps a huge
    // count from holding up the output. A second repetition straight after finds no character and
    // does nothing.
    case key(0, 0, 'b'):
        for (int i = 0; lastCharacter && i < std::min(sequence.positive(0), Emulator::largestSide); ++i)
            m_screen.print(lastCharacter, false);
        return;
    case key(0, 0, 'h'):
    case key(0, 0, 'l'):
    case key('?', 0, 'h'):
    case key('?', 0, 'l'):
        return setModes(sequence);
    // With '?' this would spare protected cells; here both forms erase alike.
    case key(0, 0, 'J'):
    case key('?', 0, 'J'):
        return eraseInDisplay(sequence.at(0));
    case key(0, 0, 'K'):
    case key('?', 0, 'K'):
        return eraseInLine(sequence.at(0));
    case key(0, ' ', 'q'):
        return setCursorStyle(sequence.at(0));
    case key(0, '!', 'p'):
        return m_screen.softReset();
    case key(0, '$', 'p'):
    case key('?', '$', 'p'):
        return reportMode(sequence.marker, sequence.at(0));
    case key(0, 0, 'n'):
    case key('?', 0, 'n'):
        return reportStatus(sequence.marker, sequence.at(0));
    // Only the request is answered: an answer that comes back as an echo must not start a loop.
    case key(0, 0, 'c'):
        if (sequence.at(0) == 0)
            reply("\033[?62;22c"); // a VT220 with colour
        return;
    case key('>', 0, 'c'):
        if (sequence.at(0) == 0)
            reply("\033[>1;10;0c");
        return;
    }
    // An unknown sequence with a marker or intermediate must stop here, or its last letter would
    // be read as a plain command: ESC [>1u would restore the cursor.
    if (!sequence.marker && !sequence.intermediate)
        plainSequence(sequence);
}

void Interpreter::plainSequence(const Sequence& sequence)
{
    const int count = sequence.positive(0);
    const int column = m_screen.position().column;
    switch (sequence.command) {
    case '@':
        return m_screen.insertCells(count);
    case 'A':
        return m_screen.moveDown(-count);
    case 'B':
    case 'e':
        return m_screen.moveDown(count);
    case 'C':
    case 'a':
        return m_screen.moveToColumn(column + count);
    case 'D':
        return m_screen.moveToColumn(column - count);
    case 'E':
    case 'F':
        m_screen.moveDown(sequence.command == 'E' ? count : -count);
        return m_screen.moveToColumn(0);
    case 'G':
    case '`':
        return m_screen.moveToColumn(count - 1);
    case 'H':
    case 'f':
        // Programs count from 1 and the screen from 0, so ESC [5;10H goes to row 4, column 9. Rows
        // start at originRow(), the columns at the screen's edge.
        return m_screen.moveTo(m_screen.originRow() + count - 1, sequence.positive(1) - 1);
    case 'I':
        return m_screen.tab(count);
    case 'L':
        return m_screen.insertRows(count);
    case 'M':
        return m_screen.deleteRows(count);
    case 'P':
        return m_screen.deleteCells(count);
    case 'S':
        return m_screen.scrollUp(count);
    case 'T':
        return m_screen.scrollDown(count);
    case 'X':
        return m_screen.eraseColumns(column, column + count);
    case 'Z':
        return m_screen.tab(-count);
    case 'd':
        return m_screen.moveTo(m_screen.originRow() + count - 1, column);
    case 'g':
        return clearTabStops(sequence.at(0));
    case 'r':
        // The top is counted from 0 and the end is one past the last row: ESC [2;10r gives 1 and
        // 10. Without a bottom the region reaches the last row.
        return m_screen.setRegion(count - 1, sequence.at(1) > 0 ? sequence.at(1) : m_screen.rows());
    case 's':
        return m_screen.saveCursor();
    case 't':
        return windowOperation(sequence.at(0));
    case 'u':
        return m_screen.restoreCursor();
    }
}

void Interpreter::systemCommand(std::string_view text, std::string_view terminator)
{
    m_lastCharacter = 0;
    // `text` now holds only what follows the number. An empty number passes the test below but
    // stays -1, which matches no case.
    const auto digits = takeField(text);
    int number = -1;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), number).ptr != digits.data() + digits.size())
        return;

    switch (number) {
    case 0:
    case 2:
        return setTitle(text);
    // The first field holds parameters and is skipped. All that follows is the address, even if it
    // contains semicolons.
    case 8:
        takeField(text);
        m_screen.pen.style.link = m_links.add(text);
        return;
    // Further fields go to the next colour: "10;#ffffff;#000000" sets the foreground and then the
    // background, and anything after that is ignored.
    case 10:
    case 11:
        for (; number <= 11 && !text.empty(); ++number)
            standardColor(number, takeField(text), terminator);
        return;
    // The field that names the selection is skipped. A "?" asking for the clipboard's content is
    // no Base64, so it gets no answer.
    case 52:
        takeField(text);
        if (const auto bytes = decodeBase64(text); bytes && m_callbacks.clipboard)
            m_callbacks.clipboard(*bytes);
        return;
    case 110:
        m_screen.modes.foreground = Modes{}.foreground;
        // Cells in the standard colour don't change themselves, so the whole screen has to be
        // marked for painting.
        return m_screen.damageAll();
    case 111:
        m_screen.modes.background = Modes{}.background;
        return m_screen.damageAll();
    case 7501:
        if (text == "?")
            reply("\033]7501;?" + std::string(terminator));
        else if (m_callbacks.status)
            m_callbacks.status(text);
        return;
    }
}

void Interpreter::eraseInLine(int part)
{
    // After a row has been filled the cursor stands behind its last character, which stays.
    const WritePosition position = m_screen.position();
    // With the cursor at column 79 of 80 and pastEdge set, the range is [80, 80), which is empty.
    if (part == 0)
        m_screen.eraseColumns(position.column + position.pastEdge, m_screen.columns());
    else if (part <= 2)
        m_screen.eraseColumns(0, part == 1 ? position.column + 1 : m_screen.columns());
}

// Whole rows below and above the cursor go first; eraseInLine() then does the cursor's own row
// with the same part. Part 3 erases only the history, as eraseInLine() ignores it.
void Interpreter::eraseInDisplay(int part)
{
    const int row = m_screen.position().row;
    if (part == 3)
        m_screen.eraseHistory();
    if (part == 0 || part == 2)
        m_screen.eraseRows(row + 1, m_screen.rows());
    if (part == 1 || part == 2)
        m_screen.eraseRows(0, row);
    eraseInLine(part);
}

// 0 removes the stop at the cursor's column and 3 removes all; other values do nothing.
void Interpreter::clearTabStops(int which)
{
    if (which == 0)
        m_screen.tabStops.reset(static_cast<std::size_t>(m_screen.position().column));
    else if (which == 3)
        m_screen.tabStops.reset();
}

void Interpreter::setCursorStyle(int style)
{
    if (style > 6)
        return;
    // The styles come in pairs of blinking and steady: 1 and 2 give shape 0, 3 and 4 shape 1, 5
    // and 6 shape 2. This relies on the order of CursorShape. 0 gives shape 0 without blinking.
    m_screen.modes.cursorShape = static_cast<CursorShape>(std::max(style - 1, 0) / 2);
    m_screen.modes.cursorBlinks = style % 2 == 1;
}

void Interpreter::setModes(const Sequence& sequence)
{
    const bool on = sequence.command == 'h';
    // One sequence may name several modes. Those that are a plain flag are written first, so
    // setPrivateMode() already sees the new value, then the ones with a marker get their side
    // effects.
    for (int i = 0; i < sequence.count; ++i) {
        if (bool* const value = flag(sequence.marker, sequence.at(i)))
            *value = on;
        if (sequence.marker)
            setPrivateMode(sequence.at(i), on);
    }
}

void Interpreter::setPrivateMode(int number, bool on)
{
    // There is one tracking state for all mouse modes, so turning any of them off ends tracking,
    // even if another was turned on last.
    if (const auto* mouse = std::ranges::find(mouseModes, number, &MouseMode::number); mouse != std::end(mouseModes))
        m_screen.modes.mouseTracking = on ? mouse->tracking : MouseTracking::off;
    if (number == originMode)
        m_screen.moveTo(0, 0);

    // The cursor is saved before the switch to the alternate screen and restored after the switch
    // back, so for 1049 both happen on the main screen.
    const bool keepsCursor = number == 1048 || number == alternateScreenWithCursorMode;
    if (keepsCursor && on)
        m_screen.saveCursor();
    if (isAlternateScreenMode(number)) {
        // Also skips the restoring below, so a 1049 that is turned off on the main screen leaves
        // the cursor where it is.
        if (m_screen.modes.alternateScreen == on)
            return;
        m_screen.useAlternateScreen(on);
    }
    if (keepsCursor && !on)
        m_screen.restoreCursor();
}

// Finds the bool behind a mode, for setModes() to write and mode() to read. Null means the mode is
// unknown or more than a flag. The marker matters: 4 is insert mode only without one.
bool* Interpreter::flag(char marker, int number)
{
    Modes& modes = m_screen.modes;
    if (!marker)
        return number == 4 ? &modes.insert : number == 20 ? &modes.newLine : nullptr;
    if (number == originMode)
        return &modes.origin;
    const auto* found = std::ranges::find(flagModes, number, &FlagMode::number);
    return found != std::end(flagModes) ? &(modes.*found->flag) : nullptr;
}

// Empty for a mode that isn't known, which reportMode() tells apart from one that is off.
std::optional<bool> Interpreter::mode(char marker, int number)
{
    if (const bool* value = flag(marker, number))
        return *value;
    if (!marker)
        return std::nullopt;
    if (isAlternateScreenMode(number))
        return m_screen.modes.alternateScreen;
    // Only the tracking in force counts as on, so turning on one mouse mode makes the others read
    // as off.
    if (const auto* mouse = std::ranges::find(mouseModes, number, &MouseMode::number); mouse != std::end(mouseModes))
        return m_screen.modes.mouseTracking == mouse->tracking;
    return std::nullopt;
}

void Interpreter::reportMode(char marker, int number)
{
    const auto on = mode(marker, number);
    // 0 stands for unknown, 1 for on and 2 for off: ESC [4$p is answered by ESC [4;2$y while
    // insert mode is off.
    reply(controlPrefix(marker) + std::to_string(number) + (!on ? ";0$y" : *on ? ";1$y" : ";2$y"));
}

void Interpreter::reportStatus(char marker, int which)
{
    const WritePosition position = m_screen.position();
    if (which == 5 && !marker) {
        reply("\033[0n");
    } else if (which == 6) {
        // Counted from 1 and from originRow(), just as 'H' reads it, so a program can send the
        // same numbers to come back here.
        reply(controlPrefix(marker) + std::to_string(position.row - m_screen.originRow() + 1) + ';'
              + std::to_string(position.column + 1) + 'R');
    }
}

void Interpreter::windowOperation(int which)
{
    // When ten titles are saved a further push is ignored, and so is taking one back when there is
    // none.
    if (which == 18) {
        reply("\033[8;" + std::to_string(m_screen.rows()) + ';' + std::to_string(m_screen.columns()) + 't');
    } else if (which == 22 && m_savedTitles.size() < mostSavedTitles) {
        m_savedTitles.push_back(m_title);
    } else if (which == 23 && !m_savedTitles.empty()) {
        // setTitle() gets a view into the saved string, so it must finish before the string is
        // removed.
        setTitle(m_savedTitles.back());
        m_savedTitles.pop_back();
    }
}

void Interpreter::standardColor(int number, std::string_view text, std::string_view terminator)
{
    // A reference, so the assignment below changes the mode itself.
    Color& color = number == 10 ? m_screen.modes.foreground : m_screen.modes.background;
    if (text == "?")
        return reply("\033]" + std::to_string(number) + ';' + formatColor(color) + std::string(terminator));
    // A colour that can't be read leaves the old one.
    color = parseColor(text).value_or(color);
    m_screen.damageAll();
}

void Interpreter::setTitle(std::string_view text)
{
    std::string title;
    // Reading at most 2048 bytes bounds the work on a huge title and still leaves room for control
    // characters that are dropped. The length is tested before each character is added, so the
    // last one may end a few bytes past the limit but is never cut.
    for (const char32_t character : decodeUtf8(text.substr(0, 2 * longestTitle))) {
        if (!isControl(character) && title.size() < longestTitle)
            appendUtf8(title, character);
    }
    // A title that is set again unchanged isn't reported.
    if (title == m_title)
        return;
    m_title = std::move(title);
    if (m_callbacks.title)
        m_callbacks.title(m_title);
}

void Interpreter::reply(std::string_view bytes) const
{
    if (m_callbacks.reply)
        m_callbacks.reply(bytes);
}

void Interpreter::reset()
{
    // A new Screen takes over only the size and the history's limit. Cells, modes, pen and history
    // are gone, and line numbers start from 0 again.
    m_screen = Screen(m_screen.columns(), m_screen.rows(), m_screen.history().limit());
    // The ids were held by the styles of the old screen and pen, which no longer exist.
    m_links = {};
    m_savedTitles.clear();
    // Goes through setTitle() so that the callback hears of the empty title.
    setTitle({});
}

} // namespace lumvane::terminal
