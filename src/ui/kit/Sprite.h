#pragma once

#include <QHash>
#include <QRgb>
#include <QStringList>

namespace lumvane {

// A picture as text: one string for each row of pixels, one character for each pixel.
using Sprite = QStringList;

// The colour (0xRRGGBB) of each pixel character. A character without one is transparent.
using SpriteColors = QHash<QString, QRgb>;

} // namespace lumvane
