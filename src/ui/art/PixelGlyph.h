#pragma once

#include "ui/art/PixelView.h"
#include "ui/kit/Sprite.h"

namespace lumvane {

// A mark of "#" rows in one colour, centred in a box of 16 points; a larger one reaches beyond the box.
class PixelGlyph : public PixelView {
public:
    PixelGlyph(const Value<Sprite>& rows, double pixel, const Value<Color>& color = Theme::ink);

private:
    void paint(QPainter& painter, const QRectF& frame) override;

    Sprite m_rows;
    double m_pixel;
    Color m_color;
};

} // namespace lumvane
