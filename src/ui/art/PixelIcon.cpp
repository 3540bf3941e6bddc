/*
 * Hands PixelProp a function for its rows, so that a new name looks up a new icon.
 */
#include "ui/art/PixelIcon.h"

#include "ui/art/TownArt.h"

namespace lumvane {

PixelIcon::PixelIcon(const Value<QString>& name, double scale, const Value<std::optional<QRgb>>& mono)
    : PixelProp([name] { return TownArt::icon(name()); }, scale, mono)
{
}

} // namespace lumvane
