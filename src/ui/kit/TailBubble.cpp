/*
 * Traces one closed outline clockwise from the top left: a rounded body, with the tail in the
 * strip kept free at its right.
 */
#include "ui/kit/TailBubble.h"

namespace lumvane {

QPainterPath TailBubble::operator()(const QRectF& bounds) const
{
    const QRectF rect = bounds.adjusted(inset, inset, -inset, -inset);
    const QRectF body = rect.adjusted(0, 0, -tailWidth, 0);
    // Capped at half the body so that the arcs can't overlap: a body 20 high turns a radius of 18
    // into 10.
    const double r = std::min({radius, body.height() / 2, body.width() / 2});
    const double right = body.right();
    const double bottom = body.bottom();

    QPainterPath path({body.left() + r, body.top()});
    path.arcTo(right - 2 * r, body.top(), 2 * r, 2 * r, 90, -90);
    path.lineTo(right, bottom - 14);
    path.quadTo(right + 1, bottom - 2, rect.right(), bottom);
    path.quadTo(right - 3, bottom + 1, right - 10, bottom - 4);
    path.quadTo(right - 14, bottom, right - r - 2, bottom);
    path.arcTo(body.left(), bottom - 2 * r, 2 * r, 2 * r, 270, -90);
    path.arcTo(body.left(), body.top(), 2 * r, 2 * r, 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace lumvane
