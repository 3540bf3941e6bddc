/*
 * Converts between UTF-8 and code points, and decides from utf8proc's tables how many columns text
 * takes and which characters share a cell. A cluster is the text of one such cell.
 * mayContinueCluster looks at one character alone, which spares most text the walk through the
 * whole cluster in continuesCluster.
 */
#include "terminal/Unicode.h"

#include <algorithm>
#include <utf8proc.h>

namespace lumvane::terminal {

namespace {

// Asks for the character before it to be drawn as an emoji.
constexpr char32_t emojiPresentation = 0xfe0f;

const utf8proc_property_t& propertyOf(char32_t character)
{
    return *utf8proc_get_property(static_cast<utf8proc_int32_t>(character));
}

bool isKeycapBase(char32_t character)
{
    return character == '#' || character == '*' || (character >= '0' && character <= '9');
}

} // namespace

void appendUtf8(std::string& text, char32_t character)
{
    utf8proc_uint8_t bytes[4];
    // No code point needs more than 4 bytes; one above 0x10ffff gives the length 0 and adds
    // nothing.
    const auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), bytes);
    text.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string characters;
    while (!text.empty()) {
        utf8proc_int32_t character = 0;
        const auto length =
            utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), std::ssize(text), &character);
        characters += length > 0 ? static_cast<char32_t>(character) : replacementCharacter;
        // An invalid sequence gives a negative length. Going on by one byte keeps the loop moving
        // and finds the next valid start: a, 0xff, b gives three characters.
        text.remove_prefix(length > 0 ? static_cast<std::size_t>(length) : 1);
    }
    return characters;
}

int characterWidth(char32_t character)
{
    return propertyOf(character).charwidth;
}

// The cluster must not be empty. Two regional indicators make a flag of width 2. The digit 1 has
// width 1 alone, but 2 once U+FE0F follows it.
int clusterWidth(std::u32string_view cluster)
{
    const char32_t base = cluster.front();
    const auto kind = propertyOf(base).boundclass;
    const bool flag = kind == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR && cluster.size() > 1;
    const bool emoji = (kind == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC || isKeycapBase(base))
        && std::ranges::any_of(cluster.substr(1),
                               [](char32_t next) { return next == emojiPresentation || characterWidth(next) == 2; });
    return flag || emoji ? 2 : characterWidth(base);
}

bool mayContinueCluster(char32_t character)
{
    switch (propertyOf(character).boundclass) {
    case UTF8PROC_BOUNDCLASS_EXTEND:
        return characterWidth(character) == 2; // skin tones
    case UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC:
    case UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR:
    // Hangul vowels and final consonants, which join the earlier parts of their syllable.
    case UTF8PROC_BOUNDCLASS_V:
    case UTF8PROC_BOUNDCLASS_T:
        return true;
    default:
        return false;
    }
}

bool continuesCluster(std::u32string_view cluster, char32_t character)
{
    if (cluster.empty() || cluster.size() >= longestCluster || !mayContinueCluster(character))
        return false;
    // The grapheme rules would let a skin tone join any character, even a letter; here it needs an
    // emoji at the start of the cluster.
    if (propertyOf(character).boundclass == UTF8PROC_BOUNDCLASS_EXTEND)
        return propertyOf(cluster.front()).boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC;

    utf8proc_int32_t state = 0;
    bool breaks = true;
    // Rules for flags and joined emoji look back further than one character, so the state is built
    // up from the start and only the last answer counts. After two regional indicators, a third
    // breaks off and starts a new flag.
    for (std::size_t i = 0; i < cluster.size(); ++i) {
        const char32_t next = i + 1 < cluster.size() ? cluster[i + 1] : character;
        breaks = utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(cluster[i]),
                                                  static_cast<utf8proc_int32_t>(next), &state);
    }
    return !breaks;
}

} // namespace lumvane::terminal
