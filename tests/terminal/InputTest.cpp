#include "terminal/Input.h"

#include <gtest/gtest.h>

namespace lumvane::terminal {
namespace {

TEST(TerminalInput, EncodesKeys)
{
    const Modes application{.applicationCursorKeys = true};
    EXPECT_EQ(encodeKey(Key::up, {}, {}), "\033[A");
    EXPECT_EQ(encodeKey(Key::up, {}, application), "\033OA");
    EXPECT_EQ(encodeKey(Key::left, {.shift = true, .control = true}, application), "\033[1;6D");
    EXPECT_EQ(encodeKey(Key::del, {.alt = true}, {}), "\033[3;3~");
    EXPECT_EQ(encodeKey(Key::f1, {}, {}), "\033OP");
    EXPECT_EQ(encodeKey(Key::f12, {}, {}), "\033[24~");
    EXPECT_EQ(encodeKey(Key::enter, {.shift = true}, {}), "\033\r");
    EXPECT_EQ(encodeKey(Key::tab, {.shift = true}, {}), "\033[Z");
    EXPECT_EQ(encodeKey(Key::backspace, {.alt = true}, {}), "\033\x7f");
    EXPECT_EQ(encodeCharacter('c', {.control = true}), "\x03");
    EXPECT_EQ(encodeCharacter(' ', {.control = true}), std::string(1, '\0'));
    EXPECT_EQ(encodeCharacter(U'é', {.alt = true}), "\033é");
}

TEST(TerminalInput, ReportsOnlyWhatTheProgramAskedFor)
{
    using enum MouseEvent::Action;
    using enum MouseEvent::Button;
    const Modes drags{.sgrMouse = true, .mouseTracking = MouseTracking::drags};
    const Modes legacy{.mouseTracking = MouseTracking::clicks};
    EXPECT_EQ(encodeMouse({press, left}, {}), "");
    EXPECT_EQ(encodeMouse({release, right, 4, 299}, drags), "\033[<2;300;5m");
    EXPECT_EQ(encodeMouse({move, left, 0, 0, {.control = true}}, drags), "\033[<48;1;1M");
    EXPECT_EQ(encodeMouse({move, none}, drags), "");
    EXPECT_EQ(encodeMouse({press, wheelDown}, drags), "\033[<65;1;1M");
    EXPECT_EQ(encodeMouse({release, left}, legacy), "\033[M#!!");
    EXPECT_EQ(encodeMouse({press, left, 0, 299}, legacy), "");
    EXPECT_EQ(encodeFocus(true, {}), "");
    EXPECT_EQ(encodeFocus(false, {.focusReports = true}), "\033[O");
}

TEST(TerminalInput, PastedTextCannotEndThePaste)
{
    EXPECT_EQ(encodePaste("a\033[201~\xc2\x9b\x03\tb\r\nc\n", {.bracketedPaste = true}),
              "\033[200~a[201~\tb\rc\r\033[201~");
    EXPECT_EQ(encodePaste("a\nb\033", {}), "a\rb");
}

} // namespace
} // namespace lumvane::terminal
