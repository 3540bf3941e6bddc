/*
 * Reads and writes colours as text, where parseColor() splits the text into three groups of hex
 * digits and scales each to eight bits, and formatColor() writes a form that parses back to the
 * same colour.
 */
#include "terminal/ColorText.h"

#include <charconv>
#include <cstdio>

namespace lumvane::terminal {

namespace {

std::optional<std::uint8_t> parseChannel(std::string_view digits)
{
    unsigned value = 0;
    const char* const end = digits.data() + digits.size();
    // from_chars stops at the first character that is no hex digit, so anything short of the end
    // is refused. Four digits at most also keep value * 255 within an unsigned.
    if (digits.empty() || digits.size() > 4 || std::from_chars(digits.data(), end, value, 16).ptr != end)
        return std::nullopt;
    // Divides by the largest number of that many digits, so full scale is 255 at any length: "f"
    // is 15 * 255 / 15, and "8a8a" becomes 0x8a.
    return static_cast<std::uint8_t>(value * 255 / ((1U << (4 * digits.size())) - 1));
}

std::optional<Color> parseChannels(std::string_view r, std::string_view g, std::string_view b)
{
    const auto red = parseChannel(r);
    const auto green = parseChannel(g);
    const auto blue = parseChannel(b);
    return red && green && blue ? std::optional(Color::rgb(*red, *green, *blue)) : std::nullopt;
}

} // namespace

std::optional<Color> parseColor(std::string_view text)
{
    if (text.starts_with('#') && text.size() == 7)
        return parseChannels(text.substr(1, 2), text.substr(3, 2), text.substr(5));
    // Without a slash both are npos, so one comparison refuses none and one alike. A third slash
    // ends up in the green part, where parseChannel() refuses it.
    const auto first = text.find('/');
    const auto last = text.rfind('/');
    if (!text.starts_with("rgb:") || first == last)
        return std::nullopt;
    return parseChannels(text.substr(4, first - 4), text.substr(first + 1, last - first - 1), text.substr(last + 1));
}

std::string formatColor(Color color)
{
    char text[sizeof "rgb:0000/0000/0000"];
    // Times 0x101 repeats the byte: 0x8a becomes 8a8a.
    std::snprintf(text, sizeof text, "rgb:%04x/%04x/%04x", color.red * 0x101, color.green * 0x101, color.blue * 0x101);
    return text;
}

} // namespace lumvane::terminal
