#include "ui/art/PixelGlyph.h"

#include "ui/kit/PixelArt.h"

namespace lumvane {

PixelGlyph::PixelGlyph(const Value<Sprite>& rows, double pixel, const Value<Color>& color)
    : m_pixel(pixel)
{
    rows.follow(this, [this](const Sprite& now) {
        constexpr QSizeF box{16, 16};
        m_rows = now;
        setFrame(box.expandedTo(PixelArt::templateImage(now, m_pixel).size()));
    });
    paintWith(m_color, color);
}

void PixelGlyph::paint(QPainter& painter, const QRectF& frame)
{
    PixelArt::paintGlyph(painter, m_rows, m_pixel, frame, m_color);
}

} // namespace lumvane
