#pragma once

#include "ui/kit/Sprite.h"

#include <QImage>

#include <optional>

class QPainter;

// Turns sprites into pictures, and paints those with hard edges.
namespace lumvane::PixelArt {

// One pixel for each character; null for a sprite without pixels. `mono` replaces every colour. Images are kept
// by `key`, which therefore names the palette: two palettes must not share one.
QImage image(const Sprite& rows, const SpriteColors& colors, const QString& key, std::optional<QRgb> mono = {});

// Stretches the image over `rect`, on whole device pixels. Edges are hard, except at a fraction below two device
// pixels to each of the image's, where rows would be dropped or doubled: there the pixels share by their area.
void paint(QPainter& painter, const QImage& image, const QRectF& rect);

// The hard shadow of the image at `rect`, which falls `shadowDrop` points below it.
inline constexpr int shadowDrop = 3;
void paintShadow(QPainter& painter, const QImage& image, const QRectF& rect);

// Paints the image at `scale`, centred in `rect`.
void paintCentered(QPainter& painter, const QImage& image, double scale, const QRectF& rect);

// Paints the "#" characters as squares of side `pixel`, centred in `rect`.
void paintGlyph(QPainter& painter, const Sprite& rows, double pixel, const QRectF& rect, const QColor& color);

// Every character but "." as a square of side `pixel` in one colour, for an icon that the desktop shows.
QImage templateImage(const Sprite& rows, double pixel, const QColor& color = Qt::black);

} // namespace lumvane::PixelArt
