#include "ui/kit/Decoration.h"

#include "ui/kit/Theme.h"
#include "ui/kit/Widgets.h"

#include <QPainter>
#include <QPixmapCache>

#include <cmath>

namespace lumvane {
namespace {

QPainterPath outline(const Decoration& decoration, const QRectF& rect, double inset)
{
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    if (decoration.shape)
        return decoration.shape(inner);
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
    const QString fullKey = QString("lumvane.%1 %2 %3 %4").arg(key).arg(size.width()).arg(size.height()).arg(scale);
    QPixmap kept;
    if (!QPixmapCache::find(fullKey, &kept)) {
        kept = QPixmap((size * scale).toSize());
        kept.setDevicePixelRatio(scale);
        kept.fill(Qt::transparent);
        QPainter onto(&kept);
        draw(onto);
        onto.end();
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
    const QPointF origin(std::floor(reach.x()), std::floor(reach.y()));
    const QPointF offset = reach.topLeft() - origin;
    // Each step fills the whole outline, and a panel repaints its shadow with every change beneath it.
    const QString key = QString("shadow %1 %2 %3 %4 %5 %6 %7")
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(offset.x())
                            .arg(offset.y())
                            .arg(radius)
                            .arg(blur)
                            .arg(color.resolved().rgba());
    const QSizeF size(std::ceil(offset.x() + reach.width()), std::ceil(offset.y() + reach.height()));
    paintKept(painter, origin, size, key, [&](QPainter& onto) {
        const QRectF local = cast.translated(-origin);
        for (int step = 1; step <= blur; ++step) {
            const double fade = 1 - (step - 1.0) / blur;
            Decoration{.fill = color.opacity(1.1 * fade * fade / blur), .radius = radius + step}.paint(
                onto, local.adjusted(-step, -step, step, step));
        }
    });
}

} // namespace lumvane
