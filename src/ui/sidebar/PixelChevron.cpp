/*
 * Paints a fold marker from four one-pixel-thick bars, 7, 5, 3 and 1 pixels long, each starting
 * one pixel further in.
 */
#include "ui/sidebar/PixelChevron.h"

namespace lumvane {

PixelChevron::PixelChevron(const Value<bool>& open)
{
    paintWith(m_open, open).fixedSize(8, 8);
}

void PixelChevron::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int bar = 0; bar < 4; ++bar) {
        const int length = 7 - 2 * bar;
        painter.fillRect(m_open ? QRect(bar, bar + 2, length, 1) : QRect(bar + 2, bar, 1, length),
                         Theme::muted.resolved());
    }
}

} // namespace lumvane
