/*
 * Holds a table's cells in a TableLayout and paints the lines that the layout works out.
 */
#include "ui/conversation/TableBlock.h"

#include "ui/conversation/TableLayout.h"

namespace lumvane {

TableBlock::TableBlock(const QList<Qt::Alignment>& columns)
    : m_layout(new TableLayout(columns))
{
    setLayout(m_layout);
}

void TableBlock::addCell(QWidget* cell)
{
    cell->setMinimumWidth(1); // An empty cell keeps its place.
    m_layout->append(cell);
}

void TableBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Each line runs from the left edge, and dx() is its width.
    for (const QLine& rule : m_layout->rules())
        painter.fillRect(QRect(rule.p1(), QSize(rule.dx(), 1)), Theme::line.resolved());
}

} // namespace lumvane
