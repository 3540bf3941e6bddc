/*
 * Paints line glyphs from a table of polylines and circles laid out on a 16-unit grid.
 * paintSymbol() fits a square into the rectangle, moves and scales the painter to it and strokes
 * the looked-up drawing, then restores the painter's state.
 */
#include "ui/kit/Symbol.h"

#include <QPainter>

#include <algorithm>
#include <map>

namespace lumvane {
namespace {

constexpr double grid = 16;

struct Drawing {
    QList<QList<QPointF>> lines = {};
    QList<QRectF> rings = {};
};

// The table is built at the first call and kept. at() throws for a symbol without a row, so a new
// enumerator needs one.
const Drawing& drawingOf(Symbol symbol)
{
    static const std::map<Symbol, Drawing> drawings{
        {Symbol::check, {{{{3.5, 8.5}, {6.5, 11.5}, {12.5, 4.5}}}}},
        {Symbol::chevronDown, {{{{4, 6}, {8, 10}, {12, 6}}}}},
        {Symbol::chevronRight, {{{{6, 4}, {10, 8}, {6, 12}}}}},
        {Symbol::close, {{{{4, 4}, {12, 12}}, {{12, 4}, {4, 12}}}}},
        {Symbol::document,
         {{{{9.5, 1.5}, {3.5, 1.5}, {3.5, 14.5}, {12.5, 14.5}, {12.5, 4.5}, {9.5, 1.5}, {9.5, 4.5}, {12.5, 4.5}}}}},
        {Symbol::folder,
         {{{{1.5, 6.5}, {1.5, 2.5}, {6, 2.5}, {7.5, 4.5}, {14.5, 4.5}, {14.5, 13.5}, {1.5, 13.5}, {1.5, 6.5}},
           {{1.5, 7.5}, {14.5, 7.5}}}}},
        {Symbol::minus, {{{{3.5, 8.5}, {13.5, 8.5}}}}},
        {Symbol::plus, {{{{3.5, 8.5}, {13.5, 8.5}}, {{8.5, 3.5}, {8.5, 13.5}}}}},
        {Symbol::search, {{{{10.4, 10.4}, {13.5, 13.5}}}, {{2.5, 2.5, 9, 9}}}},
    };
    return drawings.at(symbol);
}

} // namespace

void paintSymbol(QPainter& painter, Symbol symbol, const QRectF& rect, const QColor& color)
{
    const double side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    // In a 12-point square the scale is 0.75, so the pen below is 1.2 / 0.75 = 1.6 units wide,
    // which comes out as 1.2 points.
    const double scale = side / grid;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // toPoint() rounds the corner to whole points, which has to happen before the scale applies.
    painter.translate((rect.center() - QPointF(side, side) / 2).toPoint());
    painter.scale(scale, scale);
    // A small symbol keeps a line that can still be seen.
    painter.setPen(QPen(color, std::max(1.3, 1.2 / scale), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const Drawing& drawing = drawingOf(symbol);
    for (const auto& line : drawing.lines)
        painter.drawPolyline(line);
    for (const QRectF& ring : drawing.rings)
        painter.drawEllipse(ring);
    painter.restore();
}

} // namespace lumvane
