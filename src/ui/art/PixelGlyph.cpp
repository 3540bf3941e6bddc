/*
 * Keeps the widget at 16 by 16 points and paints a larger glyph through an Overflow effect. The
 * effect calls paintOn, so the opacity of PixelView holds there too.
 */
#include "ui/art/PixelGlyph.h"

#include "ui/art/Overflow.h"
#include "ui/kit/PixelArt.h"

#include <QtMath>

namespace lumvane {

PixelGlyph::PixelGlyph(const Value<Sprite>& rows, double pixel, const Value<Color>& color)
    : m_pixel(pixel)
{
    constexpr QSizeF box{16, 16};
    setFrame(box);
    rows.follow(this, [this, box](const Sprite& now) {
        m_rows = now;
        // A larger glyph keeps the box's place in the layout and is drawn beyond it, unclipped.
        const QSizeF beyond = (QSizeF(PixelArt::templateImage(now, m_pixel).size()) - box) / 2;
        const int side = qCeil(std::max(beyond.width(), beyond.height()));
        // Qt deletes the effect that this call replaces.
        setGraphicsEffect(
            side > 0 ? new Overflow(QMargins(side, side, side, side), [this](QPainter& painter) { paintOn(painter); })
                     : nullptr);
        update();
    });
    paintWith(m_color, color);
}

void PixelGlyph::paint(QPainter& painter, const QRectF& frame)
{
    PixelArt::paintGlyph(painter, m_rows, m_pixel, frame, m_color);
}

} // namespace lumvane
