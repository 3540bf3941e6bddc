/*
 * Encodes keys, mouse events, focus changes and pastes as the bytes an xterm-like terminal would
 * send. Each function depends only on its arguments: the Modes that the program has set choose
 * between forms or silence the report. Special keys come from a table, and modifiers are one set
 * of bits that keys and mouse reports place differently.
 */
#include "terminal/Input.h"

#include "terminal/Unicode.h"

#include <algorithm>

namespace lumvane::terminal {

namespace {

// Keys that end in '~' are told apart by their number, the others by their letter, whose number 1
// is written only when a modifier follows.
struct KeyCode {
    Key key;
    int number;
    char command;
};

// Every Key that encodeKey() doesn't handle itself must be listed, since the result of the search
// is used unchecked.
constexpr KeyCode keyCodes[] = {
    {Key::up, 1, 'A'},   {Key::down, 1, 'B'},   {Key::right, 1, 'C'}, {Key::left, 1, 'D'},   {Key::home, 1, 'H'},
    {Key::end, 1, 'F'},  {Key::insert, 2, '~'}, {Key::del, 3, '~'},   {Key::pageUp, 5, '~'}, {Key::pageDown, 6, '~'},
    {Key::f1, 1, 'P'},   {Key::f2, 1, 'Q'},     {Key::f3, 1, 'R'},    {Key::f4, 1, 'S'},     {Key::f5, 15, '~'},
    {Key::f6, 17, '~'},  {Key::f7, 18, '~'},    {Key::f8, 19, '~'},   {Key::f9, 20, '~'},    {Key::f10, 21, '~'},
    {Key::f11, 23, '~'}, {Key::f12, 24, '~'},
};

int modifierBits(Modifiers modifiers)
{
    return modifiers.shift + 2 * modifiers.alt + 4 * modifiers.control;
}

std::string encodeSpecialKey(Key key, Modifiers modifiers, const Modes& modes)
{
    const KeyCode& code = *std::ranges::find(keyCodes, key, &KeyCode::key);
    // Modifiers are sent plus one: Control+Up has bits 4 and gives ESC [1;5A, Shift+F5 gives ESC
    // [15;2~.
    if (const int bits = modifierBits(modifiers))
        return "\033[" + std::to_string(code.number) + ';' + std::to_string(bits + 1) + code.command;
    if (code.command == '~')
        return "\033[" + std::to_string(code.number) + '~';
    // Only keys with a letter get here, so `key >= Key::f1` means F1 to F4, which take ESC O in
    // either mode. It relies on the function keys being last in Key.
    return std::string(key >= Key::f1 || modes.applicationCursorKeys ? "\033O" : "\033[") + code.command;
}

char32_t withControl(char32_t character)
{
    if (character == ' ' || character == '2')
        return 0;
    // '3' gives ESC, 0x1b, and '7' gives 0x1f.
    if (character >= '3' && character <= '7')
        return character - '3' + 0x1b;
    if (character == '/' || character == '-')
        return 0x1f;
    if (character == '?' || character == '8')
        return 0x7f;
    // Keeping the low five bits makes 1 of both 'a' and 'A'. Characters outside the range stay as
    // they are.
    return character >= '@' && character <= '~' ? character & 0x1f : character;
}

bool isReported(const MouseEvent& event, MouseTracking tracking)
{
    // The comparison relies on the order of MouseTracking: a mode that reports bare motion also
    // reports drags.
    if (event.action == MouseEvent::Action::move)
        return tracking >= (event.button == MouseEvent::Button::none ? MouseTracking::motion : MouseTracking::drags);
    // Wheel buttons come last in Button and are reported only when pressed, as a notch has no
    // release.
    return tracking != MouseTracking::off
        && (event.action == MouseEvent::Action::press || event.button < MouseEvent::Button::wheelUp);
}

} // namespace

std::string encodeKey(Key key, Modifiers modifiers, const Modes& modes)
{
    const std::string meta = modifiers.alt ? "\033" : "";
    switch (key) {
    case Key::enter:
        // Agents read ESC CR as a line break that doesn't send the prompt.
        return modifiers.shift ? "\033\r" : meta + (modes.newLine ? "\r\n" : "\r");
    case Key::tab:
        return meta + (modifiers.shift ? "\033[Z" : "\t");
    // Backspace sends DEL, and Control turns it into BS.
    case Key::backspace:
        return meta + (modifiers.control ? "\b" : "\x7f");
    case Key::escape:
        return meta + "\033";
    default:
        return encodeSpecialKey(key, modifiers, modes);
    }
}

std::string encodeCharacter(char32_t character, Modifiers modifiers)
{
    std::string bytes = modifiers.alt ? "\033" : "";
    appendUtf8(bytes, modifiers.control ? withControl(character) : character);
    return bytes;
}

std::string encodeMouse(const MouseEvent& event, const Modes& modes)
{
    if (!isReported(event, modes.mouseTracking))
        return {};

    const bool release = event.action == MouseEvent::Action::release;
    // The older form cannot name the released button, so it sends `none`, which is 3. SGR keeps
    // the button and marks the release by a final 'm'.
    const int button = static_cast<int>(release && !modes.sgrMouse ? MouseEvent::Button::none : event.button);
    // Buttons 0 to 3 keep their number and the wheel's 4 to 7 become 64 to 67. Control+wheel up is
    // 64 + 4 * 4 = 80, and a drag with the left button is 32.
    const int code = button % 4 + 64 * (button / 4) + 4 * modifierBits(event.modifiers)
        + 32 * (event.action == MouseEvent::Action::move);
    // Reports count from 1, and a place before the first row or column is moved onto it.
    const int x = std::max(event.column, 0) + 1;
    const int y = std::max(event.row, 0) + 1;
    if (modes.sgrMouse) {
        return "\033[<" + std::to_string(code) + ';' + std::to_string(x) + ';' + std::to_string(y)
            + (release ? 'm' : 'M');
    }

    constexpr int offset = 32;
    // Each coordinate must fit one byte, so 223 is the last that can be sent. Beyond it there is
    // no report rather than one for a wrong place.
    if (std::max(x, y) + offset > 0xff)
        return {};
    return {'\033',
            '[',
            'M',
            static_cast<char>(code + offset),
            static_cast<char>(x + offset),
            static_cast<char>(y + offset)};
}

std::string encodeFocus(bool focused, const Modes& modes)
{
    if (!modes.focusReports)
        return {};
    return focused ? "\033[I" : "\033[O";
}

std::string encodePaste(std::string_view text, const Modes& modes)
{
    std::string bytes;
    char32_t previous = 0;
    // CR LF gives a single CR: the LF after a CR fails the first test and is then dropped as a
    // control character.
    for (const char32_t character : decodeUtf8(text)) {
        if (character == '\r' || (character == '\n' && previous != '\r'))
            bytes += '\r';
        else if (character == '\t' || !isControl(character))
            appendUtf8(bytes, character);
        previous = character;
    }
    // A paste with nothing left sends no brackets either.
    return modes.bracketedPaste && !bytes.empty() ? "\033[200~" + bytes + "\033[201~" : bytes;
}

} // namespace lumvane::terminal
