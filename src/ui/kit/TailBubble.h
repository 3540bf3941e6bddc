#pragma once

#include <QPainterPath>

namespace lumvane {

// A speech bubble with its tail at the bottom right, as a shape: `view.shape(TailBubble{18})`.
struct TailBubble {
    static constexpr int tailWidth = 8;

    double radius = 0;
    // How far inside the given rectangle it is drawn, as for a border within the bubble's edge.
    double inset = 0;

    TailBubble insetBy(double amount) const { return {radius, inset + amount}; }
    QPainterPath operator()(const QRectF& rect) const;
};

} // namespace lumvane
