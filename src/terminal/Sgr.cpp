/*
 * Translates between SGR sequences and styles in both directions, with one table of attributes and
 * one set of colour bases for both. applySgr goes through the parameters from left to right with a
 * single index, which the colour readers move forward when a colour takes up several parameters.
 * encodeSgr writes a whole style at once, so its result doesn't depend on what was set before.
 */
#include "terminal/Sgr.h"

#include <algorithm>
#include <optional>

namespace lumvane::terminal {

namespace {

struct AttributeCodes {
    Attribute attribute;
    int on;
    int off;
};

constexpr AttributeCodes attributeCodes[] = {
    {Attribute::bold, 1, 22},    {Attribute::faint, 2, 22},  {Attribute::italic, 3, 23}, {Attribute::underline, 4, 24},
    {Attribute::reverse, 7, 27}, {Attribute::hidden, 8, 28}, {Attribute::strike, 9, 29},
};

constexpr int foregroundBase = 30;
constexpr int backgroundBase = 40;
// 58 gives an underline a colour, which a style doesn't hold. It is read all the same, so that the
// 5 and 4 of 58;5;4 aren't taken for blink and underline.
constexpr int underlineColorBase = 50;
// Added to a base: 30 + 8 = 38 starts an extended foreground, and 30 + 60 = 90 is the first bright
// one.
constexpr int extendedOffset = 8;
constexpr int brightOffset = 60;

// Counts the parameters tied to this one by colons: 4 for the 38 of 38:2:10:20:30, none for that
// of 38;2;10;20;30.
int colonParameters(const Sequence& sequence, int index)
{
    int count = 0;
    while (sequence.followsColon(index + count + 1))
        ++count;
    return count;
}

// Reads "5;n", "2;r;g;b" or their colon forms after `index`, and moves it to their end.
std::optional<Color> readExtendedColor(const Sequence& sequence, int& index)
{
    const auto byte = [&](int at) { return static_cast<std::uint8_t>(std::min(sequence.at(at), 255)); };
    const int colons = colonParameters(sequence, index);
    const int kind = sequence.at(index + 1);
    // In 38:2::10:20:30 five parameters follow by colon, so red is 3 after the index. With four,
    // or with semicolons, it is 2 after.
    const int first = index + (kind == 2 && colons > 4 ? 3 : 2); // the long form has a colour space first
    const int last = kind == 2 ? first + 2 : first;
    // Moved before the checks, so that the parts of a colour that turns out invalid are skipped as
    // well.
    index = colons > 0 ? index + colons : last;
    // Refuses a colon form that ends too early, such as 38:5, a colour cut off by the end of the
    // sequence, and unknown kinds.
    if (last > index || last >= sequence.count || (kind != 2 && kind != 5))
        return std::nullopt;
    return kind == 5 ? Color::indexed(byte(first)) : Color::rgb(byte(first), byte(first + 1), byte(first + 2));
}

// Returns whether the code belongs to this base, also when an extended colour was invalid and
// `color` stays as it was. For base 30, code 94 has the offset 64 and gives the bright index 64 -
// 60 + 8 = 12.
bool applyColor(Color& color, int base, const Sequence& sequence, int& index)
{
    const int offset = sequence.at(index) - base;
    if (offset >= 0 && offset < 8)
        color = Color::indexed(static_cast<std::uint8_t>(offset));
    else if (offset >= brightOffset && offset < brightOffset + 8)
        color = Color::indexed(static_cast<std::uint8_t>(offset - brightOffset + 8));
    else if (offset == extendedOffset)
        color = readExtendedColor(sequence, index).value_or(color);
    else if (offset == 9)
        color = {};
    else
        return false;
    return true;
}

void applyAttribute(Style& style, int code)
{
    // Goes through the whole table, because 22 turns off both bold and faint.
    for (const auto& codes : attributeCodes) {
        if (code == codes.on)
            style.add(codes.attribute);
        else if (code == codes.off)
            style.remove(codes.attribute);
    }
}

// Starts with a semicolon, to follow other parameters. The standard colour needs none, as the 0 at
// the start of encodeSgr has set it. Index 12 on base 40 gives ;48;5;12.
std::string encodeColor(Color color, int base)
{
    const auto parameter = [](int value) { return ';' + std::to_string(value); };
    if (color.kind == Color::Kind::standard)
        return {};
    if (color.kind == Color::Kind::indexed)
        return parameter(base + extendedOffset) + ";5" + parameter(color.index());
    return parameter(base + extendedOffset) + ";2" + parameter(color.red) + parameter(color.green)
        + parameter(color.blue);
}

} // namespace

void applySgr(Style& style, const Sequence& sequence)
{
    // Colon parameters belong to the code before them, so they are passed over together with it.
    for (int index = 0; index < sequence.count; index += 1 + colonParameters(sequence, index)) {
        const int code = sequence.at(index);
        if (code == 0)
            style = {.link = style.link};
        else if (code == underlineColorBase + extendedOffset)
            readExtendedColor(sequence, index);
        else if (code == 4 && sequence.followsColon(index + 1)) // curly, dotted and the like; 4:0 is none
            applyAttribute(style, sequence.at(index + 1) == 0 ? 24 : 4);
        else if (code == 21) // double underline
            style.add(Attribute::underline);
        else if (!applyColor(style.foreground, foregroundBase, sequence, index)
                 && !applyColor(style.background, backgroundBase, sequence, index))
            applyAttribute(style, code);
    }
}

std::string encodeSgr(const Style& style)
{
    // Bold text in colour 1 becomes ESC[0;1;38;5;1m.
    std::string bytes = "\033[0";
    for (const auto& codes : attributeCodes) {
        if (style.has(codes.attribute))
            bytes += ';' + std::to_string(codes.on);
    }
    return bytes + encodeColor(style.foreground, foregroundBase) + encodeColor(style.background, backgroundBase) + 'm';
}

} // namespace lumvane::terminal
