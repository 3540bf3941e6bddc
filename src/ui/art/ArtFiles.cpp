/*
 * Parses the hexadecimal digits of a colour text.
 */
#include "ui/art/ArtFiles.h"

#include "base/Strings.h"

#include <charconv>

namespace lumvane::ArtFiles {

std::optional<QRgb> color(const QString& text)
{
    const QByteArray digits = text.mid(Strings::prefix(text, 1).size()).toUtf8();
    QRgb value = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value, 16);
    // Both checks are needed: from_chars stops at the first bad digit without an error, so "#12xy"
    // would pass as 0x12.
    return error == std::errc() && end == digits.end() ? std::optional(value) : std::nullopt;
}

} // namespace lumvane::ArtFiles
