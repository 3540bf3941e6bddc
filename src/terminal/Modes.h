#pragma once

#include "terminal/Style.h"

namespace lumvane::terminal {

enum class CursorShape { block, underline, bar };
enum class MouseTracking { off, clicks, drags, motion };

// What a program has asked of its terminal.
struct Modes {
    bool alternateScreen = false;
    bool applicationCursorKeys = false;
    bool autoWrap = true;
    bool bracketedPaste = false;
    bool cursorBlinks = false;
    bool cursorVisible = true;
    bool focusReports = false;
    bool insert = false;
    bool newLine = false;
    bool origin = false;
    bool sgrMouse = false;
    bool synchronizedOutput = false; // a frame is half drawn: a view waits a moment before it paints
    CursorShape cursorShape = CursorShape::block;
    MouseTracking mouseTracking = MouseTracking::off;
    Color foreground = Color::rgb(245, 245, 246); // what Color::Kind::standard stands for
    Color background = Color::rgb(11, 13, 16);

    bool operator==(const Modes&) const = default;
};

// The private modes (CSI ? number h) that only set a flag, and those that choose the mouse tracking.
struct FlagMode {
    int number;
    bool Modes::* flag;
};

inline constexpr FlagMode flagModes[] = {
    {1, &Modes::applicationCursorKeys}, {7, &Modes::autoWrap},
    {12, &Modes::cursorBlinks},         {25, &Modes::cursorVisible},
    {1004, &Modes::focusReports},       {1006, &Modes::sgrMouse},
    {2004, &Modes::bracketedPaste},     {2026, &Modes::synchronizedOutput},
};

struct MouseMode {
    int number;
    MouseTracking tracking;
};

inline constexpr MouseMode mouseModes[] = {
    {1000, MouseTracking::clicks},
    {1002, MouseTracking::drags},
    {1003, MouseTracking::motion},
};

} // namespace lumvane::terminal
