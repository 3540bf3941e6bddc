/*
 * Gives the outside a view of the Interpreter, which owns the screen and does the work. Most calls
 * are passed straight on. What is added here is the numbering of lines across history and screen,
 * derived afresh from the history's counts on each call, and the reading of text through those
 * numbers.
 */
#include "terminal/Emulator.h"

#include "terminal/Interpreter.h"
#include "terminal/Replay.h"

#include <algorithm>

namespace lumvane::terminal {

namespace {

void trimEnd(std::string& text, char character)
{
    // When nothing else is in the text, npos + 1 wraps to 0 and all of it is erased.
    text.erase(text.find_last_not_of(character) + 1);
}

} // namespace

Emulator::Emulator(int columns, int rows, Callbacks callbacks, int historyLimit)
    : m_interpreter(std::make_unique<Interpreter>(columns, rows, std::move(callbacks), historyLimit))
{
}

// Defined here because the unique_ptr needs the complete Interpreter to delete it.
Emulator::~Emulator() = default;

void Emulator::feed(std::string_view bytes)
{
    m_interpreter->feed(bytes);
}

void Emulator::resize(int columns, int rows)
{
    m_interpreter->screen().resize(columns, rows);
}

int Emulator::columns() const
{
    return m_interpreter->screen().columns();
}

int Emulator::rows() const
{
    return m_interpreter->screen().rows();
}

Cursor Emulator::cursor() const
{
    const WritePosition& position = m_interpreter->screen().position();
    return {position.row, position.column};
}

const Modes& Emulator::modes() const
{
    return m_interpreter->screen().modes;
}

const std::string& Emulator::title() const
{
    return m_interpreter->title();
}

const std::vector<std::string>& Emulator::savedTitles() const
{
    return m_interpreter->savedTitles();
}

LineNumber Emulator::firstLine() const
{
    // Lines dropped at the history's limit still count in total(), so numbers never shift: after
    // 2500 lines with 2000 kept, the screen starts at 2500 and the history at 500.
    return screenTop() - m_interpreter->screen().history().size();
}

LineNumber Emulator::screenTop() const
{
    return m_interpreter->screen().history().total();
}

Line Emulator::line(LineNumber number) const
{
    const Screen& screen = m_interpreter->screen();
    if (number < firstLine() || number >= screenTop() + rows())
        return {};
    if (number < screenTop())
        return screen.history().at(static_cast<int>(number - firstLine()));
    return screen.page().grid[static_cast<int>(number - screenTop())];
}

std::string_view Emulator::link(std::uint32_t id) const
{
    return m_interpreter->links().address(id);
}

Damage Emulator::takeDamage()
{
    return m_interpreter->screen().takeDamage();
}

std::string Emulator::text(int historyLines, bool faint) const
{
    std::string text;
    // A negative count reads as no history, and one beyond what is kept starts at the oldest line.
    const LineNumber first = std::max(firstLine(), screenTop() - std::max(historyLines, 0));
    for (LineNumber number = first; number < screenTop() + rows(); ++number) {
        text += line(number).text(0, columns(), faint);
        trimEnd(text, ' ');
        text += '\n';
    }
    // Each row has added a line end, so this takes off the last one together with those of empty
    // rows before it.
    trimEnd(text, '\n');
    return text;
}

std::string Emulator::textBetween(Position from, Position to) const
{
    // Either end may lie outside what is kept, such as a selection whose start has since been
    // dropped. If nothing is left between them, the loop doesn't run and the text is empty.
    from = std::max(from, {firstLine(), 0});
    to = std::min(to, {screenTop() + rows() - 1, columns()});

    std::string text;
    for (LineNumber number = from.line; number <= to.line; ++number) {
        const Line row = line(number);
        // A cell of width 0 is the right half of a wide character, so a selection that starts
        // there steps back one column to take the whole character.
        const int start = number == from.line ? from.column - (row.at(from.column).width == 0) : 0;
        const int end = number == to.line ? to.column : columns();
        text += row.text(start, end);
        if (row.wrapped)
            continue;
        // Blanks go only when the selection reaches the end of the row's cells; those selected
        // inside a row are kept.
        if (end >= row.size())
            trimEnd(text, ' ');
        if (number != to.line)
            text += '\n';
    }
    return text;
}

std::string Emulator::replay(int historyLines) const
{
    return writeReplay(*m_interpreter, historyLines);
}

} // namespace lumvane::terminal
