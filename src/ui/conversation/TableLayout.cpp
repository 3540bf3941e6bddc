/*
 * Lays out a flat list of cells as a table. widths() settles the columns for the room there is,
 * arrange() places the cells row by row, and rules() reads the placed cells back to find the lines
 * between rows.
 */
#include "ui/conversation/TableLayout.h"

#include "base/Lists.h"

#include <QStyle>

#include <numeric>

namespace lumvane {
namespace {

constexpr int columnGap = 16;
// A column is not wrapped narrower than this: words would break.
constexpr int narrowestColumn = 90;

} // namespace

TableLayout::TableLayout(QList<Qt::Alignment> columns)
    : m_columns(std::move(columns))
{
}

int TableLayout::total(const QList<int>& widths) const
{
    // The sum starts from the gaps: three columns have two, so 32.
    return std::reduce(widths.begin(), widths.end(), columnGap * static_cast<int>(m_columns.size() - 1));
}

QList<int> TableLayout::widths(const Items& items, int room) const
{
    // Cell i belongs to column i % count, so cells must come row by row, and there must be a
    // column once there are cells.
    QList<int> natural(m_columns.size(), 0);
    for (qsizetype i = 0; i < items.size(); ++i) {
        int& column = natural[i % natural.size()];
        column = std::max(column, items[i]->sizeHint().width());
    }
    const auto cappedAt = [&](int cap) {
        return Lists::mapped(natural, [cap](int width) { return std::min(width, cap); });
    };
    int cap = narrowestColumn;
    // Halves the range to find the largest cap that fits. Natural widths of 300 and 100 in a room
    // of 316 end at a cap of 200, since 200 + 100 + 16 is 316. With room to spare, no column is
    // cut.
    for (int tooWide = room + 1; tooWide - cap > 1;) {
        const int middle = std::midpoint(cap, tooWide);
        (total(cappedAt(middle)) <= room ? cap : tooWide) = middle;
    }
    return cappedAt(cap);
}

ItemLayout::Measures TableLayout::measure(const Items& items) const
{
    // A room of 0 skips the search, so the hint takes each column at its natural width or 90,
    // whichever is less.
    const QList<QRect> cells = arrange(items, 0, std::nullopt);
    return {.hint = {total(widths(items, 0)), cells.isEmpty() ? 0 : cells.last().bottom() + 1},
            .growth = Qt::Horizontal};
}

QList<QRect> TableLayout::arrange(const Items& items, int width, std::optional<int>) const
{
    const QList<int> columns = widths(items, width);
    QList<QRect> cells;
    QPoint corner;
    int bottom = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const qsizetype column = i % columns.size();
        if (column == 0)
            corner = {0, bottom};
        const int taken = widthIn(items[i], columns[column]);
        const int height = heightAt(items[i], taken);
        // The slot is as high as the cell itself, so cells start at the top of their row and the
        // alignment moves them only sideways.
        cells << QStyle::alignedRect(Qt::LeftToRight, m_columns[column], {taken, height},
                                     {corner, QSize(columns[column], height)});
        corner.rx() += columns[column] + columnGap;
        bottom = std::max(bottom, corner.y() + height);
    }
    return cells;
}

QList<QLine> TableLayout::rules() const
{
    const Items& items = present();
    const int width = total(widths(items, geometry().width()));
    QList<QLine> lines;
    // Starting at the second row leaves the first without a line above it.
    for (qsizetype first = m_columns.size(); first < items.size(); first += m_columns.size()) {
        const int y = items[first]->geometry().top();
        lines << QLine(0, y, width, y);
    }
    return lines;
}

} // namespace lumvane
