/*
 * Fills equal columns row by row. columns() derives their number from the width, and arrange()
 * first takes each cell's height at its column's width, then stretches the row to its tallest cell
 * unless cells keep their own heights. measure() asks for the room of one column, as the grid can
 * shrink to that.
 */
#include "ui/kit/GridLayout.h"

namespace lumvane {

// Both are at least 1: the count is a divisor in arrange(), and the clamp in columns() needs an
// upper bound no lower than 1.
GridLayout::GridLayout(int narrowestColumn, int mostColumns)
    : m_narrowestColumn(std::max(narrowestColumn, 1))
    , m_mostColumns(std::max(mostColumns, 1))
{
}

int GridLayout::columns(int width) const
{
    return std::clamp((width + spacing()) / (m_narrowestColumn + spacing()), 1, m_mostColumns);
}

ItemLayout::Measures GridLayout::measure(const Items& items) const
{
    if (items.isEmpty())
        return {};
    Measures total{.growth = Qt::Horizontal};
    for (const QLayoutItem* item : items) {
        total.hint = total.hint.expandedTo(item->sizeHint());
        total.minimum = total.minimum.expandedTo(item->minimumSize());
    }
    return total;
}

QList<QRect> GridLayout::arrange(const Items& items, int width, std::optional<int>) const
{
    const int count = columns(width);
    // Edges are computed from the whole width, so rounding never adds up: 100 wide with gaps of 10
    // and three columns starts them at 0, 36 and 73, with widths 26, 27 and 27 that end exactly at
    // 100.
    const auto left = [&](int column) { return column * (width + spacing()) / count; };
    QList<QRect> rects;
    int y = 0;
    for (qsizetype start = 0; start < items.size(); start += count) {
        int tallest = 0;
        for (int column = 0; column < count && start + column < items.size(); ++column) {
            rects << QRect(left(column), y, left(column + 1) - spacing() - left(column), 0);
            rects.last().setHeight(heightAt(items[start + column], rects.last().width()));
            tallest = std::max(tallest, rects.last().height());
        }
        for (qsizetype i = start; i < rects.size() && !m_ownHeights; ++i)
            rects[i].setHeight(tallest);
        y += tallest + spacing();
    }
    return rects;
}

} // namespace lumvane
