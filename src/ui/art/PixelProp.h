#pragma once

#include "ui/art/PixelView.h"
#include "ui/kit/Sprite.h"

#include <optional>

namespace lumvane {

// A sprite in the palette of the town, or all in the colour `mono`. Without pixels it takes no room.
class PixelProp : public PixelView {
public:
    PixelProp(const Value<Sprite>& rows, double scale, const Value<std::optional<QRgb>>& mono = {});

private:
    void paint(QPainter& painter, const QRectF& frame) override;

    QImage m_image;
};

} // namespace lumvane
