/*
 * Keeps lines that left the screen as packed strings and unpacks them on request. push() writes a
 * line into a shared scratch buffer and stores a copy of just the bytes used; at() walks those
 * bytes and rebuilds the cells. Both start from the plain style and note only changes of it, so
 * they must agree on every tag and its length.
 */
#include "terminal/History.h"

#include "terminal/Unicode.h"

#include <algorithm>
#include <cstring>

namespace lumvane::terminal {

namespace {

// A packed line is its wrapped flag, then printable ASCII characters for themselves and these tags.
enum Tag : char {
    // The tags lie below the space, which is how at() finds the end of a run of text.
    plainStyle = 0,
    narrowCell = 1, // the count of code points follows, then three bytes for each
    wideCell = 2,
    otherStyle = 3, // the Style follows
};

// Enough for any code point, as Unicode ends at 0x10ffff.
constexpr std::size_t codeBytes = 3;
// The worst cell changes the style and holds a full cluster: a tag and a Style, then a tag, a
// count and the code points.
constexpr std::size_t mostBytesPerCell = 1 + sizeof(Style) + 2 + codeBytes * longestCluster;

char* packStyle(char* out, const Style& style)
{
    if (style == Style{}) {
        *out++ = plainStyle;
        return out;
    }
    *out++ = otherStyle;
    // Copied as bytes, since a place in the packed text needn't be aligned for a Style.
    std::memcpy(out, &style, sizeof style);
    return out + sizeof style;
}

char* packCell(char* out, std::u32string_view characters, int width)
{
    *out++ = width == 2 ? wideCell : narrowCell;
    *out++ = static_cast<char>(characters.size());
    // The lowest byte goes first, so U+2500 is stored as 00 25 00.
    for (const char32_t character : characters) {
        for (std::size_t i = 0; i < codeBytes; ++i)
            *out++ = static_cast<char>(character >> (8 * i) & 0xff);
    }
    return out;
}

// Moves the caller's pointer past the cell, so at() goes on with the next tag.
std::u32string unpackCell(const char*& in)
{
    std::u32string characters(static_cast<std::size_t>(*in++), 0);
    for (char32_t& character : characters) {
        // Without the step through unsigned char, a byte from 0x80 up could be negative and set
        // all the higher bits.
        for (std::size_t i = 0; i < codeBytes; ++i)
            character |= static_cast<char32_t>(static_cast<unsigned char>(*in++)) << (8 * i);
    }
    return characters;
}

} // namespace

Line History::at(int index) const
{
    const std::string& packed = m_lines[static_cast<std::size_t>(index)];
    const char* in = packed.data();
    const char* const end = in + packed.size();

    Line line;
    // push() writes this flag for an empty line too, so there is always a byte to read.
    line.wrapped = *in++;
    Style style;
    while (in != end) {
        const char* const start = in++;
        if (*start == plainStyle) {
            style = {};
        } else if (*start == otherStyle) {
            std::memcpy(&style, in, sizeof style);
            in += sizeof style;
        } else if (*start == narrowCell || *start == wideCell) {
            line.write(line.size(), unpackCell(in), *start == wideCell ? 2 : 1, style);
        } else {
            // The run's first character was already passed when `start` was taken.
            while (in != end && *in >= ' ')
                ++in;
            line.writeAscii(line.size(), {start, in}, style);
        }
    }
    return line;
}

void History::push(const Line& line)
{
    auto cells = line.cells();
    // A wrapped line goes on in the next row, so its blanks are part of the text and stay.
    while (!line.wrapped && !cells.empty() && cells.back().isBlank())
        cells = cells.first(cells.size() - 1);
    // Room for the worst case is made once, so the packing below needs no checks. The buffer only
    // grows and is used again for the next line.
    if (const auto most = 1 + cells.size() * mostBytesPerCell; m_scratch.size() < most)
        m_scratch.resize(most);

    char* out = m_scratch.data();
    *out++ = line.wrapped;
    Style style;
    for (const Cell& cell : cells) {
        if (cell.style != style) [[unlikely]] {
            style = cell.style;
            out = packStyle(out, style);
        }
        if (cell.width == 1 && cell.code < 0x80) [[likely]]
            *out++ = static_cast<char>(cell.code);
        else if (cell.width != 0)
            out = packCell(out, line.characters(static_cast<int>(&cell - cells.data())), cell.width);
    }

    m_lines.emplace_back(m_scratch.data(), out);
    // Lines dropped at the limit stay counted, which keeps the numbers of the others.
    ++m_total;
    if (size() > m_limit)
        m_lines.pop_front();
}

void History::dropNewest(int count)
{
    // Clamped first, so that the total falls by just the lines that are really removed.
    count = std::clamp(count, 0, size());
    m_lines.erase(m_lines.end() - count, m_lines.end());
    m_total -= count;
}

} // namespace lumvane::terminal
