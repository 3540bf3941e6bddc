#include "ui/kit/Decoration.h"

#include "ui/kit/Theme.h"
#include "ui/kit/Widgets.h"

#include <QPainter>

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

void paintShadow(QPainter& painter, const QRectF& rect, double radius, int blur)
{
    const QRectF cast = rect.translated(0, blur / 3.0);
    for (int step = 1; step <= blur; ++step) {
        const double fade = 1 - (step - 1.0) / blur;
        Decoration{.fill = Theme::shadow.opacity(1.1 * fade * fade / blur), .radius = radius + step}.paint(
            painter, cast.adjusted(-step, -step, step, step));
    }
}

} // namespace lumvane
