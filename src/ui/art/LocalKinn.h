#pragma once

#include "ui/art/PixelView.h"

namespace lumvane {

// The pixel person of a look key, standing still.
class LocalKinn : public PixelView {
public:
    LocalKinn(const Value<QString>& id, double scale);

private:
    void paint(QPainter& painter, const QRectF& frame) override;

    QImage m_image;
};

} // namespace lumvane
