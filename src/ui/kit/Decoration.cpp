/*
 * Paints fills, borders, focus rings and shadows. `Decoration::paint` is the base: the ring is one
 * bordered decoration, and a shadow is a stack of filled ones. As that stack is costly,
 * `paintShadow` has `keptPicture` draw it once at a reduced size and then stretches the straight
 * parts to the size asked for.
 */
#include "ui/kit/Decoration.h"

#include "ui/kit/Theme.h"
#include "ui/kit/Widgets.h"

#include <QPainter>
#include <QPixmapCache>

#include <array>
#include <cmath>

namespace lumvane {
namespace {

QPainterPath outline(const Decoration& decoration, const QRectF& rect, double inset)
{
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    if (decoration.shape)
        return decoration.shape(inner);
    // The inset comes off the radius too, so a border runs parallel to the edge. The limits turn a
    // capsule's 9999 into 10 for a rectangle of 100 by 20, and keep a radius smaller than the
    // inset at 0.
    const double radius = std::max(0.0, std::min({decoration.radius - inset, inner.width() / 2, inner.height() / 2}));
    QPainterPath path;
    path.addRoundedRect(inner, radius, radius);
    return path;
}

} // namespace

void Decoration::paint(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!fill.isClear() && radius == 0 && !shape)
        painter.fillRect(rect, fill.resolved());
    else if (!fill.isClear())
        painter.fillPath(outline(*this, rect, 0), fill.resolved());
    // A stroke is centred on its path, so half the width as inset keeps it inside: a border of 2
    // covers the outermost 2 points.
    if (!border.isClear())
        painter.strokePath(outline(*this, rect, borderWidth / 2), QPen(border.resolved(), borderWidth));
    painter.restore();
}

void paintFocusRing(QPainter& painter, const QWidget* widget, double radius)
{
    if (Widgets::showsFocus(widget))
        Decoration{.border = Theme::sky, .radius = radius, .borderWidth = 2}.paint(painter, widget->rect());
}

QPixmap keptPicture(const QString& key, const QSizeF& size, double scale, const std::function<void(QPainter&)>& draw)
{
    // Only size and scale are added here, so `key` must name everything else that `draw` depends
    // on, or one picture is shown for another.
    const QString fullKey = QString("lumvane.%1 %2 %3 %4").arg(key).arg(size.width()).arg(size.height()).arg(scale);
    QPixmap kept;
    if (!QPixmapCache::find(fullKey, &kept)) {
        kept = QPixmap((size * scale).toSize());
        // Lets `draw` work in points: a size of 10 by 10 at scale 2 is 20 by 20 pixels.
        kept.setDevicePixelRatio(scale);
        kept.fill(Qt::transparent);
        QPainter onto(&kept);
        draw(onto);
        onto.end();
        // The cache may refuse a picture too large for it; the caller still gets it, and the next
        // call draws it again.
        QPixmapCache::insert(fullKey, kept);
    }
    return kept;
}

void paintKept(QPainter& painter, const QPointF& origin, const QSizeF& size, const QString& key,
               const std::function<void(QPainter&)>& draw)
{
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    painter.drawPixmap(origin, keptPicture(key, size, scale, draw));
}

void paintShadow(QPainter& painter, const QRectF& rect, double radius, int blur, Color color,
                 std::optional<double> drop)
{
    const QRectF cast = rect.translated(0, drop.value_or(blur / 3.0));
    const QRectF reach = cast.adjusted(-blur, -blur, blur, blur);
    // The picture starts on a whole point and `offset` keeps the fraction. A `rect` 100 wide at x
    // 10.5 with a blur of 12 reaches from -1.5, so the origin is -2, the offset 0.5 and the width
    // 125.
    const QPointF origin(std::floor(reach.x()), std::floor(reach.y()));
    const QPointF offset = reach.topLeft() - origin;
    const QSizeF size(std::ceil(offset.x() + reach.width()), std::ceil(offset.y() + reach.height()));
    // Every curve of the outlines lies within a corner, and between two corners an edge is the same all along. So the
    // shadow is drawn once for a panel just large enough to hold its corners, whatever the size, and its edges are
    // stretched from one line of it: a panel that grows as its sheet opens draws its shadow once, not once a size.
    const int corner = int(std::ceil(blur + radius)) + 2;
    // What remains is two corners and one line between them. With a blur of 12 and a radius of 8 a
    // corner is 22, so a width of 125 loses 80 and keeps 45. Sizes are whole here, so the cut is
    // whole too.
    const auto cutOf = [&](double extent) { return std::max(0.0, extent - (2 * corner + 1)); };
    const QSizeF cut(cutOf(size.width()), cutOf(size.height()));
    const QSizeF small = size - cut;
    const QRectF smallCast(offset + QPointF(blur, blur), rect.size() - cut);
    // Holds the reduced size, not the full one, so panels that differ only in what is cut share a
    // picture. The resolved colour keeps the two appearances apart.
    const QString key = QString("shadow %1 %2 %3 %4 %5 %6 %7")
                            .arg(smallCast.width())
                            .arg(smallCast.height())
                            .arg(offset.x())
                            .arg(offset.y())
                            .arg(radius)
                            .arg(blur)
                            .arg(color.resolved().rgba());
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QPixmap picture = keptPicture(key, small, scale, [&](QPainter& onto) {
        for (int step = 1; step <= blur; ++step) {
            // Layers overlap, so the shadow is densest at the panel and thins outwards. With a
            // blur of 4, `fade` goes 1, 0.75, 0.5, 0.25. A blur of 0 draws no layer and never
            // divides.
            const double fade = 1 - (step - 1.0) / blur;
            Decoration{.fill = color.opacity(1.1 * fade * fade / blur), .radius = radius + step}.paint(
                onto, smallCast.adjusted(-step, -step, step, step));
        }
    });
    // Along each axis: the first corner, the line after it stretched over what was cut, and the rest.
    struct Band {
        double from, to, at, length;
    };
    // For 45 with 80 cut and a corner of 22, the bands land at 0, 22 and 103 with lengths 22, 81
    // and 22, which adds up to 125.
    const auto bands = [](double extent, double cutAway, double first) {
        return std::array<Band, 3>{Band{0, first, 0, first}, Band{first, first + 1, first, 1 + cutAway},
                                   Band{first + 1, extent, first + 1 + cutAway, extent - first - 1}};
    };
    const auto firstOf = [&](double extent, double cutAway) {
        // With nothing cut, the split falls in the middle and each band keeps its own length.
        return cutAway > 0 ? double(corner) : std::floor(extent / 2);
    };
    const auto across = bands(small.width(), cut.width(), firstOf(small.width(), cut.width()));
    const auto down = bands(small.height(), cut.height(), firstOf(small.height(), cut.height()));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const Band& column : across) {
        for (const Band& row : down) {
            if (column.length <= 0 || row.length <= 0)
                continue;
            const QRectF target(origin.x() + column.at, origin.y() + row.at, column.length, row.length);
            // Qt takes the source in the pixmap's own pixels and the target in points, hence the
            // scale on this one alone.
            const QRectF source(column.from * scale, row.from * scale, (column.to - column.from) * scale,
                                (row.to - row.from) * scale);
            painter.drawPixmap(target, picture, source);
        }
    }
    painter.restore();
}

} // namespace lumvane
