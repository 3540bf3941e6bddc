#pragma once

#include <string>
#include <string_view>

// How code points are written, and how they fall into cells.
namespace lumvane::terminal {

constexpr char32_t replacementCharacter = 0xfffd;
constexpr std::size_t longestCluster = 16;

constexpr bool isControl(char32_t character)
{
    return character < 0x20 || (character >= 0x7f && character < 0xa0);
}

void appendUtf8(std::string& text, char32_t character);
// Each invalid byte becomes a replacement character.
std::u32string decodeUtf8(std::string_view text);

// 0 for a mark, which always belongs to the cell before it.
int characterWidth(char32_t character);
int clusterWidth(std::u32string_view cluster);
// Whether a character with a width of its own can belong to the cell before it, as in flags and joined emoji.
bool mayContinueCluster(char32_t character);
bool continuesCluster(std::u32string_view cluster, char32_t character);

} // namespace lumvane::terminal
