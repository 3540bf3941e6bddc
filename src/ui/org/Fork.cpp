/*
 * Sets a tree row's content in by `reach` and paints the lines beside it, so that stacked rows
 * join into one tree.
 */
#include "ui/org/Fork.h"

#include "ui/org/Wires.h"

namespace lumvane {

Fork::Fork(const Child& content, Shape shape, const Value<bool>& first, const Value<bool>& last)
    : m_shape(shape)
{
    setContent(this, content);
    paintWith(m_first, first);
    paintWith(m_last, last);
    // The gap is padding inside the row, so a line down to `height()` bridges it.
    last.follow(this, [this](bool now) { padding(m_shape.reach, 0, 0, now ? 0 : m_shape.gap); });
}

void Fork::paintEvent(QPaintEvent*)
{
    const int x = m_shape.trunk;
    const int y = cardHeight / 2;
    const QRegion stub = Wires::through({{m_first ? 0 : x, y}, {m_shape.reach - 1, y}});
    Wires::paint(this, stub + Wires::through({{x, m_first ? y : 0}, {x, m_last ? y : height()}}));
}

} // namespace lumvane
