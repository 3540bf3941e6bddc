#pragma once

#include "base/Files.h"
#include "base/Json.h"

#include <QRgb>

// Reading the art that is compiled into the program. `scripts/art/make` writes it.
namespace lumvane::ArtFiles {

// Nothing when the file is missing or does not decode.
template <typename Art>
std::optional<Art> read(const QString& name)
{
    const auto data = Files::read(":/art/" + name + ".json");
    return data ? Json::tryRead<Art>(*data) : std::nullopt;
}

// The colour of a text like "#FF8A6B"; its first character is skipped, whatever it is.
std::optional<QRgb> color(const QString& text);

} // namespace lumvane::ArtFiles
