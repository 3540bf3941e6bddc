/*
 * Places a frame of fractional size in a widget of whole points. Qt's paint event goes through
 * paintOn, which calls the subclass's paint with the exact frame.
 */
#include "ui/art/PixelView.h"

#include "ui/kit/PixelArt.h"

#include <QtMath>

namespace lumvane {

PixelView::PixelView(QSizeF frame)
{
    Widgets::setDecorative(this);
    setFrame(frame);
}

void PixelView::setFrame(QSizeF frame)
{
    m_frame = frame;
    // Rounded up so that the widget never cuts into the frame: 19.5 points take 20.
    setFixedSize(qCeil(frame.width()), qCeil(frame.height()));
    update();
}

void PixelView::paintOn(QPainter& painter)
{
    // Painted before the opacity is set, so the backdrop doesn't fade with the view.
    backdrop().paint(painter, rect());
    painter.save();
    // Multiplied, so that an opacity already on the painter still counts: 0.5 of 0.5 gives 0.25.
    painter.setOpacity(painter.opacity() * m_opacity);
    paint(painter, QRectF({}, m_frame));
    painter.restore();
}

void PixelView::paintPerson(QPainter& painter, const QImage& image, const QRectF& frame)
{
    if (image.isNull())
        painter.fillRect(frame, Theme::raised.resolved());
    else
        PixelArt::paint(painter, image, frame);
}

void PixelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintOn(painter);
}

} // namespace lumvane
