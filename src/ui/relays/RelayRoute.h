#pragma once

#include "core/hooks/RelayMap.h"

namespace lumvane {

// A conversation as the relay map draws it: a dotted curve from `link.a` to `link.b`, on which letters travel.
struct RelayRoute {
    static constexpr double dotSpacing = 9;
    // How far from its centre a tile hides a curve, and catches a drop.
    static constexpr double tileReach = 46;

    RelayRoute(RelayMap::Link conversation, const RelayMap::Curve& line);

    // Those between the tiles, the first `phase` points along the curve.
    QList<QPointF> dots(double phase) const;
    // The phase at which the dots march towards the reader of the last message.
    double marchingPhase(double time) const;
    // Where a message's letter is, from 0 as it leaves its sender to 1 where it waits for its reader.
    QPointF letter(const Messages::Message& message, double progress) const;

    RelayMap::Link link;
    RelayMap::Curve curve;

private:
    bool isUnderTile(QPointF point) const;

    double m_length;
    // The stretch that the tiles leave in sight.
    double m_start = 0.5;
    double m_end = 0.5;
};

} // namespace lumvane
