/*
 * Works out the chart's wires as regions of thin rectangles and fills them in the line colour.
 */
#include "ui/org/Wires.h"

#include "ui/kit/Theme.h"

#include <QPainter>
#include <QWidget>

namespace lumvane::Wires {
namespace {

int middle(const QRect& rect)
{
    return qRound(QRectF(rect).center().x());
}

} // namespace

QRegion through(std::initializer_list<QPoint> points)
{
    QRegion wires;
    for (const QPoint* point = points.begin(); point + 1 < points.end(); ++point)
        wires += QRect::span(point[0], point[1]);
    return wires;
}

QRegion reporting(const QRect& member, const QRect& lane)
{
    // A lane whose top is at 244 has its bus at 222. The ends stop one pixel short of both cards;
    // bottom() is the card's last row, hence the 1 added.
    const int bus = lane.top() - gap / 2;
    return through({{middle(member), member.bottom() + 1},
                    {middle(member), bus},
                    {middle(lane), bus},
                    {middle(lane), lane.top() - 1}});
}

void paint(QWidget* widget, const QRegion& wires)
{
    QPainter painter(widget);
    for (const QRect& piece : wires)
        painter.fillRect(piece, Theme::line);
}

} // namespace lumvane::Wires
