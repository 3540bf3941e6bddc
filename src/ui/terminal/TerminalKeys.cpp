/*
 * Turns a Qt key press into the bytes for the program in the terminal. encode() tries the named
 * keys first, then the plain ASCII key, and last the text of the event; the order matters, as
 * Return and Tab carry text of their own. The bytes themselves come from terminal::encodeKey and
 * terminal::encodeCharacter.
 */
#include "ui/terminal/TerminalKeys.h"

#include <QKeyEvent>

#include <map>

namespace lumvane::TerminalKeys {
namespace {

using terminal::Key;

std::optional<Key> namedKey(int key)
{
    static const std::map<int, Key> keys{
        {Qt::Key_Return, Key::enter},
        {Qt::Key_Enter, Key::enter},
        {Qt::Key_Tab, Key::tab},
        {Qt::Key_Backtab, Key::tab},
        {Qt::Key_Backspace, Key::backspace},
        {Qt::Key_Escape, Key::escape},
        {Qt::Key_Up, Key::up},
        {Qt::Key_Down, Key::down},
        {Qt::Key_Right, Key::right},
        {Qt::Key_Left, Key::left},
        {Qt::Key_Home, Key::home},
        {Qt::Key_End, Key::end},
        {Qt::Key_Insert, Key::insert},
        {Qt::Key_Delete, Key::del},
        {Qt::Key_PageUp, Key::pageUp},
        {Qt::Key_PageDown, Key::pageDown},
    };
    // F1 to F12 must stay consecutive in both enumerations: F3 becomes f1 + 2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return Key(int(Key::f1) + key - Qt::Key_F1);
    const auto found = keys.find(key);
    return found == keys.end() ? std::nullopt : std::optional(found->second);
}

} // namespace

terminal::Modifiers modifiers(Qt::KeyboardModifiers held)
{
    return {.shift = held.testFlag(Qt::ShiftModifier),
            .alt = held.testFlag(Qt::AltModifier),
            .control = held.testFlag(Qt::ControlModifier)};
}

std::string encode(const QKeyEvent& event, const terminal::Modes& modes)
{
    if (event.modifiers() & Qt::MetaModifier)
        return {};
    terminal::Modifiers held = modifiers(event.modifiers());
    // namedKey() makes Backtab a plain tab, so only Shift tells the program that the user goes
    // backwards.
    held.shift |= event.key() == Qt::Key_Backtab;
    if (const std::optional<Key> key = namedKey(event.key()))
        return terminal::encodeKey(*key, held, modes);

    // With Control, the event's text depends on the platform and the layout; the key doesn't.
    const bool isAscii = event.key() >= Qt::Key_Space && event.key() <= Qt::Key_AsciiTilde;
    // Qt names letter keys by their capitals: Control+C has the key 'C' and is sent as 'c' unless
    // Shift is held.
    if (isAscii && (held.control || event.text().isEmpty()))
        return terminal::encodeCharacter(held.shift ? event.key() : QChar::toLower(char32_t(event.key())), held);

    std::string bytes;
    // One event can carry several characters. UTF-32 joins surrogate pairs, so each is encoded
    // whole. A key without text, such as Shift alone, gives no bytes.
    for (const char32_t character : event.text().toStdU32String())
        bytes += terminal::encodeCharacter(character, held);
    return bytes;
}

} // namespace lumvane::TerminalKeys
