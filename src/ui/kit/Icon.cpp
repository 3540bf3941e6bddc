/*
 * Hides the kind of picture behind a size and a paint function, which each constructor fills with
 * its own drawing call. A default Icon has no function and paints nothing. IconView follows an
 * icon and a colour, and draws the current pair inside its margins.
 */
#include "ui/kit/Icon.h"

#include "ui/kit/PixelArt.h"

#include <QStyle>

namespace lumvane {

Icon::Icon(Symbol symbol, int side)
    : m_size(side, side)
    , m_paint([symbol](QPainter& painter, const QRectF& rect, const QColor& color) {
        paintSymbol(painter, symbol, rect, color);
    })
{
}

Icon::Icon(HeaderIcon icon)
    : m_size(headerIconSize, headerIconSize)
    , m_paint([icon](QPainter& painter, const QRectF& rect, const QColor& color) {
        paintHeaderIcon(painter, icon, rect, color);
    })
{
}

// The first row sets the width: 12 rows of 12 at 1.5 make 18 by 18. The lambda holds its own copy
// of the rows, so the caller's may go.
Icon::Icon(const Sprite& rows, double pixel)
    : m_size(QSize(static_cast<int>(rows.value(0).size()), static_cast<int>(rows.size())) * pixel)
    , m_paint([rows, pixel](QPainter& painter, const QRectF& rect, const QColor& color) {
        PixelArt::paintGlyph(painter, rows, pixel, rect, color);
    })
{
}

void Icon::paint(QPainter& painter, const QRect& rect, const QColor& color) const
{
    if (m_paint)
        m_paint(painter, QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, m_size, rect), color);
}

IconView::IconView(const Value<Icon>& icon, const Value<Color>& color)
{
    rigid().paintWith(m_color, color);
    icon.follow(this, [this](const Icon& now) {
        // The exchange stores the new icon and hands back the old one to compare. Only a change of
        // size needs a new layout; the repaint below covers the rest.
        if (std::exchange(m_icon, now).size() != now.size())
            updateGeometry();
        update();
    });
}

QSize IconView::sizeHint() const
{
    return m_icon.size().grownBy(contentsMargins());
}

void IconView::paintEvent(QPaintEvent* event)
{
    // The base paints first, so that the icon lies on top.
    Widget::paintEvent(event);
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1 : disabledOpacity);
    m_icon.paint(painter, contentsRect(), m_color);
}

} // namespace lumvane
