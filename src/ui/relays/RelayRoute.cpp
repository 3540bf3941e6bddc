/*
 * Places dots and letters on a curve whose ends lie under two tiles. The constructor samples the
 * curve once for the stretch in sight, on which letters travel, while dots are tested one by one.
 */
#include "ui/relays/RelayRoute.h"

#include <cmath>

namespace lumvane {
namespace {

constexpr int samples = 60;
constexpr double marchingSpeed = 24;
constexpr double parkingDistance = 16;

} // namespace

RelayRoute::RelayRoute(RelayMap::Link conversation, const RelayMap::Curve& line)
    : link(std::move(conversation))
    , curve(line)
    , m_length(std::max(line.length(), 1.0))
{
    // If no sample is in sight, both ends stay at 0.5 and letters rest mid-curve.
    bool found = false;
    for (int step = 0; step <= samples; ++step) {
        const double t = double(step) / samples;
        if (isUnderTile(curve.point(t)))
            continue;
        if (!std::exchange(found, true))
            m_start = t;
        m_end = t;
    }
}

QList<QPointF> RelayRoute::dots(double phase) const
{
    QList<QPointF> points;
    for (double distance = phase; distance < m_length; distance += dotSpacing) {
        if (const QPointF point = curve.point(distance / m_length); !isUnderTile(point))
            points << point;
    }
    return points;
}

double RelayRoute::marchingPhase(double time) const
{
    // At time 0.5 the dots have moved 12 points, a phase of 3; towards `a` it is 6. The link must
    // have a message.
    const double phase = std::fmod(time * marchingSpeed, dotSpacing);
    return link.messages.last().to == link.b ? phase : dotSpacing - phase;
}

QPointF RelayRoute::letter(const Messages::Message& message, double progress) const
{
    // Letters stop 16 points short of the reader's end, or halfway along a short stretch, so that
    // they never overshoot their start.
    const double margin = std::min((m_end - m_start) / 2, parkingDistance / m_length);
    const double u = std::clamp(progress, 0.0, 1.0);
    const double eased = u * u * (3 - 2 * u);
    return curve.point(message.from == link.a ? std::lerp(m_start, m_end - margin, eased)
                                              : std::lerp(m_end, m_start + margin, eased));
}

bool RelayRoute::isUnderTile(QPointF point) const
{
    const auto within = [](QPointF offset) { return std::max(std::abs(offset.x()), std::abs(offset.y())) < tileReach; };
    return within(point - curve.from) || within(point - curve.to);
}

} // namespace lumvane
