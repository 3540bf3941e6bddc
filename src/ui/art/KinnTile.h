#pragma once

#include "ui/art/KinnArt.h"
#include "ui/art/PixelView.h"

namespace lumvane {

// The head and shoulders of a tool's pixel person, standing still in a square tile.
class KinnTile : public PixelView {
public:
    // `art` is the decoded person art, which must outlive the tile.
    KinnTile(const Value<QString>& tool, double size, const std::optional<KinnArt>& art = KinnArt::shared());

private:
    void paint(QPainter& painter, const QRectF& frame) override;

    std::optional<QImage> m_image; // none when nobody stands for the tool; null when their picture can't be made
};

} // namespace lumvane
