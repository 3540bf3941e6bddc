#pragma once

#include "ui/art/PixelProp.h"

namespace lumvane {

// An icon of the town by name: sun, moon, alert, bolt, check, zzz, star, heart, screen or letter.
class PixelIcon : public PixelProp {
public:
    PixelIcon(const Value<QString>& name, double scale, const Value<std::optional<QRgb>>& mono = {});
};

} // namespace lumvane
