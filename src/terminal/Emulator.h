#pragma once

#include "terminal/Line.h"
#include "terminal/Modes.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane::terminal {

class Interpreter;

// Lines are numbered from the start of the output, so a line keeps its number as it scrolls into the history.
using LineNumber = std::int64_t;

struct Position {
    LineNumber line = 0;
    int column = 0;

    auto operator<=>(const Position&) const = default;
};

// A place on the screen, counted from 0.
struct Cursor {
    int row = 0;
    int column = 0;

    bool operator==(const Cursor&) const = default;
};

struct Damage {
    std::vector<int> rows; // screen rows to paint again, ascending; the cursor's moves are not counted
    bool renumbered = false; // a resize, reset or switch of screens: kept positions no longer mean the same text
};

// What a program says to the world outside its screen. Each may be empty; none may call feed() or resize().
struct Callbacks {
    std::function<void(std::string_view)> reply{}; // an answer to a query, to be written to the program
    std::function<void(std::string_view)> title{}; // valid UTF-8, called when it changes
    std::function<void(std::string_view)> status{}; // what follows "7501;" in an OSC; "?" is answered by reply
    std::function<void(std::string_view)> clipboard{}; // the decoded bytes of an OSC 52
};

// An xterm-like terminal without a view: takes a program's output and keeps screen, history and modes.
class Emulator {
public:
    static constexpr int defaultHistoryLimit = 2000;
    static constexpr int largestSide = 1000;

    // Sizes are clamped to at least 2 columns and 1 row, and at most largestSide of each.
    Emulator(int columns, int rows, Callbacks callbacks = {}, int historyLimit = defaultHistoryLimit);
    ~Emulator();

    void feed(std::string_view bytes);
    void resize(int columns, int rows);

    int columns() const;
    int rows() const;
    Cursor cursor() const;
    const Modes& modes() const;
    const std::string& title() const;
    // The titles that a program pushed to take back later, the latest last.
    const std::vector<std::string>& savedTitles() const;

    // The history is [firstLine, screenTop), the screen [screenTop, screenTop + rows).
    LineNumber firstLine() const;
    LineNumber screenTop() const;
    // Empty for a number outside both.
    Line line(LineNumber number) const;
    // The address behind Style::link; empty for none.
    std::string_view link(std::uint32_t id) const;
    Damage takeDamage();

    // The screen below at most `historyLines` of history, a line for each row, without blanks at the end of
    // the rows or empty rows at the end. Without `faint`, the dim text that programs draw as a placeholder in
    // an empty field reads as blanks.
    std::string text(int historyLines = 0, bool faint = true) const;
    // What a selection from `from` up to, but without, `to` copies: wrapped rows are joined.
    std::string textBetween(Position from, Position to) const;

    // Bytes that reset a terminal of the same size and bring it to this one's state, including a half-read
    // sequence, so that the program's further output can follow directly.
    std::string replay(int historyLines = defaultHistoryLimit) const;

private:
    std::unique_ptr<Interpreter> m_interpreter;
};

} // namespace lumvane::terminal
