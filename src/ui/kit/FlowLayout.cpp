#include "ui/kit/FlowLayout.h"

#include <QWidget>

namespace lumvane {

void FlowLayout::setLineGap(int gap)
{
    m_lineGap = gap;
    invalidate();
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

QList<QRect> FlowLayout::arrange(const Items& items, int width, std::optional<int>) const
{
    QList<QRect> rects;
    QPoint origin;
    int lineHeight = 0;
    for (const QLayoutItem* item : items) {
        const int taken = item->sizeHint().width();
        if (origin.x() > 0 && origin.x() + taken > width)
            origin = {0, origin.y() + std::exchange(lineHeight, 0) + m_lineGap};
        rects << QRect(origin, QSize(taken, heightAt(item, taken)));
        origin.rx() += taken + spacing();
        lineHeight = std::max(lineHeight, rects.last().height());
    }
    return rects;
}

} // namespace lumvane
