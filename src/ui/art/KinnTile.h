#pragma once

#include "ui/art/PixelView.h"

namespace lumvane {

// The head and shoulders of a tool's pixel person, standing still in a square tile.
class KinnTile : public PixelView {
public:
    KinnTile(const Value<QString>& tool, double size);

private:
    void paint(QPainter& painter, const QRectF& frame) override;

    QImage m_image;
};

} // namespace lumvane
