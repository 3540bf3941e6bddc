#pragma once

#include <QPainterPath>

namespace lumvane {

// A speech bubble with its tail at the bottom right, as a shape: `view.shape(TailBubble{18})`.
struct TailBubble {
    static constexpr int tailWidth = 8;

    double radius = 0;

    QPainterPath operator()(const QRectF& rect) const;
};

} // namespace lumvane
