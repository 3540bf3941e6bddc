#pragma once

#include "ui/kit/Space.h"

#include <QPainterPath>

namespace lumvane {

// The shape of a card's header or foot, with round corners at that edge only: `shape(HalfRounded{Qt::TopEdge})`.
struct HalfRounded {
    Qt::Edge edge = Qt::TopEdge;
    double radius = Corner::inset; // just inside the border of a card or sheet

    QPainterPath operator()(const QRectF& rect) const
    {
        // The other two corners fall outside the widget.
        const QMarginsF beyond = edge == Qt::TopEdge ? QMarginsF(0, 0, 0, radius) : QMarginsF(0, radius, 0, 0);
        QPainterPath path;
        path.addRoundedRect(rect + beyond, radius, radius);
        return path;
    }
};

} // namespace lumvane
