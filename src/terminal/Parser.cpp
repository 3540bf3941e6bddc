/*
 * Runs a state machine whose state outlives each feed(), so a sequence may be split between any
 * two bytes. feed() lets readText() or readParameters() take a whole run, then gives the byte that
 * stopped it to read(), which acts on m_state. Finished sequences reach the handler after m_state
 * has returned to text; malformed ones are followed to their end without a report. unfinished()
 * turns the pending state back into bytes.
 */
#include "terminal/Parser.h"

#include "terminal/Unicode.h"

#include <algorithm>
#include <bit>

namespace lumvane::terminal {

namespace {

constexpr char bell = 0x07;
constexpr char cancel = 0x18;
constexpr char substitute = 0x1a;
constexpr char escapeByte = 0x1b;
constexpr std::size_t longestSystemCommand = 1 << 20; // room for a copied file

constexpr bool between(char byte, int first, int last)
{
    // Where char is signed, bytes from 0x80 up are negative; the casts make them compare as 128 to
    // 255.
    return static_cast<unsigned char>(byte) >= first && static_cast<unsigned char>(byte) <= last;
}

} // namespace

void Parser::feed(std::string_view bytes)
{
    const char* next = bytes.data();
    const char* const end = next + bytes.size();
    while (next != end) {
        if (m_state == State::text)
            next = readText(next, end);
        else if (m_state == State::controlSequence)
            next = readParameters(next, end);
        if (next != end)
            read(*next++);
    }
}

std::string Parser::unfinished() const
{
    std::string bytes;
    switch (m_state) {
    case State::text:
        return {};
    case State::character:
        return m_text;
    case State::systemCommand:
        return m_malformed ? "\033]x" : "\033]" + m_text;
    case State::ignoredString:
        // The four kinds of ignored string share one state, so any of their openings restores it.
        return "\033X";
    case State::escape:
        bytes = "\033";
        break;
    case State::controlSequence:
        bytes = "\033[";
        if (m_sequence.marker)
            bytes += m_sequence.marker;
        for (int i = 0; i < m_sequence.count; ++i) {
            if (i > 0)
                bytes += m_sequence.followsColon(i) ? ':' : ';';
            // Zero is written as an omitted parameter: 1, 0, 5 becomes 1;;5, which reads back the
            // same.
            if (m_sequence.at(i) > 0)
                bytes += std::to_string(m_sequence.at(i));
        }
        break;
    }
    if (m_sequence.intermediate)
        bytes += m_sequence.intermediate;
    // Two spaces are two intermediate bytes, which makes the new parser mark the sequence
    // malformed as well.
    return m_malformed ? bytes + "  " : bytes;
}

const char* Parser::readText(const char* next, const char* end)
{
    const char* const stop = std::find_if_not(next, end, [](char byte) { return between(byte, ' ', '~'); });
    // The view points into the bytes given to feed() and is good only during the call.
    if (stop != next)
        m_handler.printAscii({next, stop});
    return stop;
}

const char* Parser::readParameters(const char* next, const char* end)
{
    for (; next != end && between(*next, '0', ';'); ++next) {
        // Refusing a separator at 64 parameters keeps both the array index and the shift below 64.
        if (m_sequence.intermediate || (*next > '9' && m_sequence.count == Sequence::mostParameters)) {
            m_malformed = true;
        } else if (*next > '9') {
            // Bit i says that a colon precedes parameter i: 4:3 gives the values 4 and 3 with
            // colons at binary 10.
            m_sequence.colons |= std::uint64_t{*next == ':'} << m_sequence.count;
            m_sequence.values[static_cast<std::size_t>(m_sequence.count++)] = 0;
        } else {
            auto& value = m_sequence.values[static_cast<std::size_t>(m_sequence.count - 1)];
            // Large numbers stick at 65535 instead of wrapping: 70000 is stored as 65535.
            value = static_cast<std::uint16_t>(std::min(value * 10 + (*next - '0'), 0xffff));
        }
    }
    return next;
}

void Parser::read(char byte)
{
    // On false the byte was no part of the character, and it is read afresh below as text.
    if (m_state == State::character && continueCharacter(byte))
        return;
    if (byte == escapeByte)
        return startEscape();
    // Drops any open sequence; with the state back at text, the byte itself still goes out as a
    // control.
    if (byte == cancel || byte == substitute)
        m_state = State::text;

    if (m_state == State::systemCommand)
        return readSystemCommand(byte);
    if (m_state == State::ignoredString || byte == 0x7f)
        return;
    // Leaves m_state alone, so a line feed inside a control sequence is carried out and the
    // sequence then continues.
    if (between(byte, 0, 0x1f))
        return m_handler.control(byte);
    if (between(byte, 0x80, 0xff))
        return startCharacter(byte);
    // readText() has already taken printable runs, so this byte is one that broke off an
    // incomplete character.
    if (m_state == State::text)
        return m_handler.printAscii({&byte, 1});

    if (between(byte, ' ', '/')) {
        m_malformed |= m_sequence.intermediate != 0;
        m_sequence.intermediate = byte;
    } else if (m_state == State::escape) {
        readEscape(byte);
    } else {
        readControlSequence(byte);
    }
}

void Parser::startCharacter(char byte)
{
    // No valid UTF-8 character starts with a byte outside this range.
    if (!between(byte, 0xc2, 0xf4)) {
        m_state = State::text;
        return m_handler.print(replacementCharacter);
    }
    m_state = State::character;
    // The leading one bits give the length: 0xe2 is 11100010, so three bytes.
    m_characterLength = static_cast<std::size_t>(std::countl_one(static_cast<unsigned char>(byte)));
    m_text.assign(1, byte);
}

bool Parser::continueCharacter(char byte)
{
    if (!between(byte, 0x80, 0xbf)) {
        m_state = State::text;
        m_handler.print(replacementCharacter);
        return false;
    }
    m_text += byte;
    if (m_text.size() == m_characterLength) {
        m_state = State::text;
        if (const char32_t character = decodeUtf8(m_text).front(); !isControl(character))
            m_handler.print(character);
    }
    return true;
}

void Parser::startEscape()
{
    // The backslash that completes the terminator then reads as an escape sequence without effect.
    if (m_state == State::systemCommand)
        endSystemCommand("\033\\");
    m_state = State::escape;
    m_malformed = false;
    m_sequence.marker = m_sequence.intermediate = 0;
    m_sequence.count = 1;
    // The other values need no reset, as readParameters() zeroes each one when its separator
    // arrives.
    m_sequence.colons = m_sequence.values[0] = 0;
}

void Parser::readEscape(char byte)
{
    // After an intermediate byte, a [ or ] is a plain final byte and opens nothing.
    switch (m_sequence.intermediate ? 0 : byte) {
    case '[':
        m_state = State::controlSequence;
        break;
    case ']':
        m_state = State::systemCommand;
        m_text.clear();
        break;
    case 'P':
    case 'X':
    case '^':
    case '_':
        m_state = State::ignoredString;
        break;
    default:
        m_state = State::text;
        m_sequence.command = byte;
        if (!m_malformed)
            m_handler.escape(m_sequence);
    }
}

void Parser::readControlSequence(char byte)
{
    if (between(byte, '<', '?')) {
        // A marker has to come first: CSI >1c is reported, while CSI 1>c is read through its c and
        // dropped.
        m_malformed |= m_sequence.marker || m_sequence.intermediate || m_sequence.count > 1 || m_sequence.at(0) > 0;
        m_sequence.marker = byte;
        return;
    }
    m_state = State::text;
    m_sequence.command = byte;
    if (!m_malformed)
        m_handler.controlSequence(m_sequence);
}

void Parser::readSystemCommand(char byte)
{
    // Tested before the length, so a command of exactly the longest size is still reported.
    if (byte == bell)
        endSystemCommand("\a");
    else if (m_text.size() == longestSystemCommand)
        m_malformed = true;
    else if (!between(byte, 0, 0x1f))
        m_text += byte;
}

void Parser::endSystemCommand(std::string_view terminator)
{
    m_state = State::text;
    if (!m_malformed)
        m_handler.systemCommand(m_text, terminator);
    m_text.clear();
    // Asks for the memory back, since a command can reach a megabyte and the parser lives on.
    m_text.shrink_to_fit();
}

} // namespace lumvane::terminal
