/*
 * Sets items side by side at their hinted widths and starts a new line where the next would pass
 * the edge. arrange() does this both for real and for measuring: measure() runs it on one endless
 * line to get the natural size. Centring is a second pass over the finished rectangles.
 */
#include "ui/kit/FlowLayout.h"

#include <QWidget>

namespace lumvane {
namespace {

void center(QList<QRect>& rects, int width)
{
    // Rectangles come from left to right, so the last write for a top is that line's right edge.
    // In a width of 200, a line ending at 140 moves by 30; one that is too wide stays at the left.
    QHash<int, int> lineWidths; // by the top of the line
    for (const QRect& rect : std::as_const(rects))
        lineWidths[rect.y()] = rect.x() + rect.width();
    for (QRect& rect : rects)
        rect.translate(std::max(0, (width - lineWidths[rect.y()]) / 2), 0);
}

} // namespace

void FlowLayout::setLineGap(int gap)
{
    m_lineGap = gap;
    invalidate();
}

void FlowLayout::centerLines()
{
    m_centered = true;
    invalidate();
}

void FlowLayout::setItemWidth(int width)
{
    m_itemWidth = width;
}

int FlowLayout::columns(int width) const
{
    // The last column has no gap after it, so one is added to the width: 320 with items of 100 and
    // gaps of 10 gives 330 / 110 = 3.
    return m_itemWidth > 0 ? std::max(1, (width + spacing()) / (m_itemWidth + spacing())) : 1;
}

ItemLayout::Measures FlowLayout::measure(const Items& items) const
{
    Measures total;
    for (const QRect& rect : arrange(items, QWIDGETSIZE_MAX, std::nullopt))
        total.hint = total.hint.expandedTo({rect.x() + rect.width(), rect.height()});
    total.minimum.setHeight(total.hint.height());
    total.growth.setFlag(Qt::Horizontal, !items.isEmpty());
    return total;
}

QList<QRect> FlowLayout::arrange(const Items& items, int width, std::optional<int> height) const
{
    QList<QRect> rects;
    QPoint origin;
    int lineHeight = 0;
    for (const QLayoutItem* item : items) {
        const int taken = item->sizeHint().width();
        // The first item of a line stays there even if it is too wide, since wrapping it would
        // only leave an empty line.
        if (origin.x() > 0 && origin.x() + taken > width)
            origin = {0, origin.y() + std::exchange(lineHeight, 0) + m_lineGap};
        rects << QRect(origin, QSize(taken, heightAt(item, taken)));
        origin.rx() += taken + spacing();
        lineHeight = std::max(lineHeight, rects.last().height());
    }
    // Without a height it is only being measured.
    if (m_centered && height)
        center(rects, width);
    return rects;
}

} // namespace lumvane
