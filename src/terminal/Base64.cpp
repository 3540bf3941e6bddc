/*
 * Turns Base64 text into bytes: each character shifts six bits into an accumulator, and a byte is
 * taken off its top whenever eight are held.
 */
#include "terminal/Base64.h"

namespace lumvane::terminal {

std::optional<std::string> decodeBase64(std::string_view text)
{
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    while (text.ends_with('='))
        text.remove_suffix(1);

    std::string bytes;
    unsigned bits = 0;
    int held = 0;
    for (const char character : text) {
        const auto value = alphabet.find(character);
        if (value == std::string_view::npos)
            return std::nullopt;
        // At most six older bits are still unused here, so the mask loses none of them. "TW" gives
        // 19 << 6 | 22 = 1238, and 1238 >> 4 is 77, an 'M'.
        bits = (bits & 0xff) << 6 | static_cast<unsigned>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>(bits >> held & 0xff);
        }
    }
    return bytes;
}

} // namespace lumvane::terminal
