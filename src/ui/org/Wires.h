#pragma once

#include <QRegion>

// The hairlines of the org chart. They are regions, so that lines which share a stretch don't darken it.
namespace lumvane::Wires {

// Straight, horizontal or vertical lines from each point to the next.
QRegion through(std::initializer_list<QPoint> points);

// From the bottom of a member's card, along the bus above the lanes, into the top of a lane.
QRegion reporting(const QRect& member, const QRect& lane);

void paint(QWidget* widget, const QRegion& wires);

// Between the members and the lanes; the bus runs halfway.
inline constexpr int gap = 44;

} // namespace lumvane::Wires
