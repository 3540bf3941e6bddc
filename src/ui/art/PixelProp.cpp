/*
 * Redraws the image when its rows or its colour change, and fits the frame to it.
 */
#include "ui/art/PixelProp.h"

#include "ui/art/TownArt.h"
#include "ui/kit/PixelArt.h"

namespace lumvane {

PixelProp::PixelProp(const Value<Sprite>& rows, double scale, const Value<std::optional<QRgb>>& mono)
{
    watch(this, [=, this] {
        m_image = TownArt::image(rows(), mono());
        // A null image measures 0 by 0, which closes the frame up; setFrame also asks for the
        // repaint.
        setFrame(QSizeF(m_image.size()) * scale);
    });
}

void PixelProp::paint(QPainter& painter, const QRectF& frame)
{
    PixelArt::paint(painter, m_image, frame);
}

} // namespace lumvane
