/*
 * Lays children over one another. The alignments kept by appendFloating are what tell floating
 * children from the base: measure sizes the layout by the base alone, and arrange aligns the
 * others within its area.
 */
#include "ui/kit/LayerLayout.h"

#include <QStyle>

namespace lumvane {

void LayerLayout::appendFloating(QWidget* widget, Qt::Alignment alignment)
{
    if (!(alignment & Qt::AlignHorizontal_Mask))
        alignment |= Qt::AlignHCenter;
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    m_floating.insert(widget, alignment);
    append(widget);
}

ItemLayout::Measures LayerLayout::measure(const Items& items) const
{
    // A hidden base is missing from `items`, so a floating child can come first; it never gives
    // the layout a size.
    if (items.isEmpty() || m_floating.contains(items.first()->widget()))
        return {};
    const QLayoutItem* base = items.first();
    return {base->sizeHint(), base->minimumSize(), growth(base)};
}

QList<QRect> LayerLayout::arrange(const Items& items, int width, std::optional<int> height) const
{
    QList<QRect> rects;
    for (const QLayoutItem* item : items) {
        if (!m_floating.contains(item->widget())) {
            rects << QRect(0, 0, width, height ? *height : heightAt(item, width));
            continue;
        }
        // Without a height the area is 0 high, which makes floating children 0 high too. In 200 by
        // 100, a 40 by 20 child aligned bottom right lands at 160, 80.
        const QRect area(0, 0, width, height.value_or(0));
        const int taken = widthIn(item, width);
        const int wanted = growth(item) & Qt::Vertical ? item->maximumSize().height() : heightAt(item, taken);
        rects << QStyle::alignedRect(Qt::LeftToRight, m_floating.value(item->widget()),
                                     {taken, std::min(wanted, area.height())}, area);
    }
    return rects;
}

} // namespace lumvane
