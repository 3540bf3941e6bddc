#pragma once

#include "ui/kit/Modifiers.h"

namespace lumvane {

// What the views of pixel art share: a fixed frame, which may measure fractions of a point, and an opacity.
// They are decoration, and leave the pointer to what holds them.
class PixelView : public Widget<PixelView> {
public:
    // Fades the painting itself, which spares the effect that other widgets need.
    PixelView& opacity(const Value<double>& opacity) { return paintWith(m_opacity, opacity); }

protected:
    explicit PixelView(QSizeF frame = {0, 0});

    void setFrame(QSizeF frame);
    // Paints the view with its opacity.
    void paintOn(QPainter& painter);
    // Stretches the image over `frame`; in place of a null image, a plain rectangle shows that somebody is missing.
    static void paintPerson(QPainter& painter, const QImage& image, const QRectF& frame);

private:
    virtual void paint(QPainter& painter, const QRectF& frame) = 0;
    void paintEvent(QPaintEvent* event) override;

    QSizeF m_frame;
    double m_opacity = 1;
};

} // namespace lumvane
