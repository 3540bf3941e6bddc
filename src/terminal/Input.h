#pragma once

#include "terminal/Modes.h"

#include <string>
#include <string_view>

// The bytes that a program gets for what the user does. Empty when it gets nothing.
namespace lumvane::terminal {

// clang-format off
enum class Key {
    enter, tab, backspace, escape,
    up, down, right, left, home, end,
    insert, del, pageUp, pageDown,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};
// clang-format on

struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool control = false;
};

struct MouseEvent {
    enum class Action { press, release, move };
    enum class Button { left, middle, right, none, wheelUp, wheelDown, wheelLeft, wheelRight };

    Action action = Action::press;
    Button button = Button::left; // for a move, the one held
    int row = 0; // on the screen, from 0
    int column = 0;
    Modifiers modifiers{};
};

std::string encodeKey(Key key, Modifiers modifiers, const Modes& modes);
// A character key, already shifted: Control makes a control character of it and Alt puts ESC before it.
std::string encodeCharacter(char32_t character, Modifiers modifiers);
std::string encodeMouse(const MouseEvent& event, const Modes& modes);
std::string encodeFocus(bool focused, const Modes& modes);
// Bracketed when the program asked for that. Line ends become CR, and control characters other than tab are
// dropped, so the text cannot end the paste.
std::string encodePaste(std::string_view text, const Modes& modes);

} // namespace lumvane::terminal
