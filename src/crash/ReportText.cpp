#include "crash/ReportText.h"

#include <algorithm>
#include <charconv>

namespace lumvane::crash {

namespace {

bool continues(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of the UTF-8 character that a byte starts, by the byte alone; 0 for one that starts none.
std::size_t leadLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    return byte < 0x80 ? 1 : byte < 0xC2 ? 0 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : byte < 0xF5 ? 4 : 0;
}

// Whether `text` is the start of a character that a cut left without its end, as one of a long message or a name.
bool cutShort(std::string_view text)
{
    return leadLength(text.front()) > text.size() && std::ranges::all_of(text.substr(1), continues);
}

// The length of the UTF-8 character that `text` starts with; 0 for a byte that starts none.
std::size_t characterLength(std::string_view text)
{
    const std::size_t length = leadLength(text.front());
    if (length == 0 || length > text.size() || !std::ranges::all_of(text.substr(1, length - 1), continues))
        return 0;
    if (length < 3)
        return length;
    // Neither a longer form of a shorter character, nor a surrogate, nor beyond U+10FFFF.
    const auto first = static_cast<unsigned char>(text[0]);
    const auto second = static_cast<unsigned char>(text[1]);
    const bool refused = (first == 0xE0 && second < 0xA0) || (first == 0xED && second >= 0xA0)
        || (first == 0xF0 && second < 0x90) || (first == 0xF4 && second >= 0x90);
    return refused ? 0 : length;
}

} // namespace

ReportText& ReportText::raw(std::string_view text)
{
    m_size += text.copy(m_bytes.data() + m_size, m_bytes.size() - 1 - m_size);
    return *this;
}

// Always UTF-8, as a report that isn't is read as none: a byte that starts no character is written as the character
// of its value, and one that a cut left without its end is left out.
ReportText& ReportText::quoted(std::string_view text)
{
    raw("\"");
    while (!text.empty() && !cutShort(text)) {
        const char character = text.front();
        const std::size_t length = characterLength(text);
        if (length == 0 || character == '"' || character == '\\' || static_cast<unsigned char>(character) < ' ') {
            raw("\\u00").hex({&character, 1});
            text.remove_prefix(1);
        } else {
            raw(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return raw("\"");
}

ReportText& ReportText::number(std::uint64_t value, int base)
{
    char digits[20];
    return raw({digits, std::to_chars(digits, std::end(digits), value, base).ptr});
}

ReportText& ReportText::hex(std::string_view bytes)
{
    for (const unsigned char byte : bytes)
        number(byte / 16, 16).number(byte % 16, 16);
    return *this;
}

} // namespace lumvane::crash
