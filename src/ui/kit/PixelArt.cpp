/*
 * Renders sprites, rows of text with one character to a pixel, into images and paints these on
 * whole device pixels. Images and their shadows are cached under text keys, while templateImage
 * renders anew at each call. The other painting functions work out a place and end in paint, which
 * does the snapping.
 */
#include "ui/kit/PixelArt.h"

#include "base/Strings.h"

#include <QCache>
#include <QPainter>

#include <algorithm>

namespace lumvane::PixelArt {
namespace {

// Counted in kilobytes, since the pictures that the site draws are far larger than a person made here.
constexpr int mostKilobytes = 32 * 1024;

// The static cache belongs to one instantiation, so each calling lambda has its own, with its own
// limit. The result is returned from `made`, not from the cache, because insert deletes an object
// that costs more than the whole limit.
template <typename Make>
QImage cached(const QString& key, Make make)
{
    static QCache<QString, QImage> cache(mostKilobytes);
    if (const QImage* known = cache.object(key))
        return *known;
    const QImage made = make();
    // The cost is at least 1: an 8 by 8 image takes 256 bytes, which would round down to 0 and
    // count for nothing.
    if (!made.isNull())
        cache.insert(key, new QImage(made), std::max(int(made.sizeInBytes() / 1024), 1));
    return made;
}

template <typename ColorOf>
QImage render(const Sprite& rows, ColorOf colorOf)
{
    QList<QStringList> characters;
    qsizetype width = 0;
    for (const QString& row : rows) {
        characters << Strings::characters(row);
        width = std::max(width, characters.last().size());
    }
    if (width == 0)
        return {};

    QImage image(static_cast<int>(width), static_cast<int>(rows.size()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < characters.size(); ++y) {
        for (int x = 0; x < characters[y].size(); ++x) {
            // Pixels are made opaque whatever alpha the palette gives; a character without a
            // colour stays transparent, as does the rest of a short row.
            if (const std::optional<QRgb> color = colorOf(characters[y][x]))
                image.setPixel(x, y, *color | 0xFF000000);
        }
    }
    return image;
}

} // namespace

QImage image(const Sprite& rows, const SpriteColors& colors, const QString& key, std::optional<QRgb> mono)
{
    return cached(key + u'|' + (mono ? QString::number(*mono) : QString()) + u'|' + rows.join(u'\n'), [&] {
        return render(rows, [&](const QString& character) -> std::optional<QRgb> {
            const auto color = colors.find(character);
            return color == colors.end() ? std::nullopt : std::optional(mono.value_or(*color));
        });
    });
}

void paint(QPainter& painter, const QImage& image, const QRectF& rect)
{
    const QTransform toDevice = painter.deviceTransform();
    const QRectF exact = toDevice.mapRect(rect);
    // Position and size are rounded apart, so the size doesn't change with the position: at a
    // ratio of 1.5, a width of 16 at 10.3 becomes 24 device pixels from 15.
    const QRect snapped(exact.topLeft().toPoint(), exact.size().toSize());
    if (image.isNull() || snapped.isEmpty())
        return;

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(toDevice.inverted().mapRect(QRectF(snapped)), image);
    painter.restore();
}

void paintShadow(QPainter& painter, const QImage& image, const QRectF& rect)
{
    const QImage shadow = cached(QString::number(image.cacheKey()) + " shadow", [&] {
        QImage shape = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tint(&shape);
        // Keeps the shape's alpha and replaces its colours, so transparent pixels cast no shadow.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(shape.rect(), QColor(0x0E, 0x0F, 0x11, 46));
        tint.end();
        return shape;
    });
    paint(painter, shadow, rect.translated(0, shadowDrop));
}

void paintCentered(QPainter& painter, const QImage& image, double scale, const QRectF& rect)
{
    QRectF place({}, QSizeF(image.size()) * scale);
    place.moveCenter(rect.center());
    paint(painter, image, place);
}

void paintGlyph(QPainter& painter, const Sprite& rows, double pixel, const QRectF& rect, const QColor& color)
{
    static const SpriteColors ink{{"#", 0}};
    // The cached glyph is opaque, since rgb() leaves the alpha out. The alpha is applied through
    // the painter instead, so one image serves every opacity of a colour.
    const double opacity = painter.opacity();
    painter.setOpacity(opacity * color.alphaF());
    paintCentered(painter, image(rows, ink, "glyph", color.rgb()), pixel, rect);
    painter.setOpacity(opacity);
}

QImage templateImage(const Sprite& rows, double pixel, const QColor& color)
{
    const QImage ink = render(
        rows, [&](const QString& character) { return character == "." ? std::nullopt : std::optional(color.rgb()); });
    return ink.isNull() ? ink : ink.scaled(ink.size() * pixel);
}

} // namespace lumvane::PixelArt
