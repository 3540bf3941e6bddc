/*
 * Groups a message log into links between two participants, picks the sessions to show, and works
 * out their places on an ellipse and the curves between them. The order that links gives, newest
 * first, is what shown ranks sessions by. capacity and ring measure the same sampled outline, so
 * they agree only when given the same size and margin. Nothing is kept between calls.
 */
#include "core/hooks/RelayMap.h"

#include "base/Lists.h"
#include "base/Strings.h"

#include <QLineF>

#include <cmath>
#include <numbers>

namespace lumvane::RelayMap {
namespace {

// A point on the outline, with the length walked from the first sample up to it.
struct Sample {
    QPointF point;
    double length = 0;
};

QList<Sample> walk(QSizeF size, QSizeF margin)
{
    constexpr int sides = 720;
    const QPointF centre(size.width() / 2, size.height() / 2);
    // At least 1 each way, so a margin larger than half the size still leaves an outline with a
    // length.
    const QSizeF radius = (size / 2 - margin).expandedTo({1, 1});
    QList<Sample> outline;
    // Side 720 falls on the start again, which closes the outline and makes the last length the
    // whole way round.
    for (int side = 0; side <= sides; ++side) {
        // In this order: whether a point halfway round lands on one sample or the next turns on the last bit.
        const double angle = double(side) / sides * 2 * std::numbers::pi + std::numbers::pi / 2;
        const QPointF point = centre + QPointF(radius.width() * std::cos(angle), radius.height() * std::sin(angle));
        outline.append({point, side == 0 ? 0 : outline.last().length + QLineF(outline.last().point, point).length()});
    }
    return outline;
}

} // namespace

QString key(const QString& one, const QString& other)
{
    return Strings::plainlyBefore(other, one) ? other + u'|' + one : one + u'|' + other;
}

QList<Link> links(const QList<Messages::Message>& log)
{
    QHash<QString, Link> byKey;
    for (const auto& message : log) {
        if (message.from == message.to)
            continue;
        Link& link = byKey[key(message.from, message.to)];
        // The same comparison as in key(), so `a` and `b` come out alike for both directions. The
        // names are those of the link's last message in the log.
        const bool forward = Strings::plainlyBefore(message.from, message.to);
        link.a = forward ? message.from : message.to;
        link.b = forward ? message.to : message.from;
        link.aName = forward ? message.fromName : message.toName;
        link.bName = forward ? message.toName : message.fromName;
        link.messages.append(message);
    }
    // Each link holds at least one message, which last() needs. The ids settle equal times,
    // because a QHash gives its values in no fixed order.
    return Lists::sorted(byKey.values(), [](const Link& left, const Link& right) {
        const QDateTime leftAt = left.messages.last().at;
        const QDateTime rightAt = right.messages.last().at;
        return leftAt != rightAt ? leftAt > rightAt : Strings::plainlyBefore(right.id(), left.id());
    });
}

QList<ClaudeSession> shown(QList<ClaudeSession> sessions, const QList<Link>& links, const QSet<QString>& keep,
                           qsizetype limit)
{
    QHash<QString, qsizetype> ranks;
    // From the oldest link to the newest, because insert overwrites: a participant in links 3 and
    // 0 ends with rank 0. Sessions without a link get links.size() below and come last.
    for (qsizetype index = links.size() - 1; index >= 0; --index) {
        ranks.insert(links[index].a, index);
        ranks.insert(links[index].b, index);
    }
    for (const QString& id : keep)
        ranks.insert(id, -1);

    std::ranges::stable_sort(sessions, {},
                             [&](const auto& session) { return ranks.value(session.sessionID, links.size()); });
    sessions.resize(std::clamp<qsizetype>(limit, 0, sessions.size()));
    // The first sort decided who stays; this one, after the cut, decides only the places.
    std::ranges::stable_sort(sessions, [](const ClaudeSession& left, const ClaudeSession& right) {
        const QString leftFolder = left.cwd.value_or("");
        const QString rightFolder = right.cwd.value_or("");
        return leftFolder != rightFolder ? Strings::plainlyBefore(leftFolder, rightFolder)
                                         : Strings::plainlyBefore(left.sessionID, right.sessionID);
    });
    return sessions;
}

int capacity(QSizeF size, QSizeF margin, double spacing)
{
    // Rounded down: an outline of 1000 with a spacing of 150 has room for 6. The spacing must be
    // above zero.
    return int(walk(size, margin).last().length / spacing);
}

QList<QPointF> ring(qsizetype count, QSizeF size, QSizeF margin)
{
    const QList<Sample> outline = walk(size, margin);
    QList<QPointF> points;
    for (qsizetype index = 0; index < count; ++index) {
        // An outline of 1000 and a count of 4 give the targets 0, 250, 500 and 750. They stay
        // below the whole length, so lower_bound finds a sample.
        const double target = double(index) * outline.last().length / double(count);
        points.append(std::ranges::lower_bound(outline, target, {}, &Sample::length)->point);
    }
    return points;
}

// The control point lies 60% of the way from the chord's middle to the centre, and the curve bows
// half as far. From (0,0) to (100,0) with the centre at (50,100), control is (50,60) and
// point(0.5) is (50,30).
Curve::Curve(QPointF from, QPointF to, QPointF center)
    : from(from)
    , to(to)
    , control(QLineF((from + to) / 2, center).pointAt(0.6))
{
}

QPointF Curve::point(double t) const
{
    return (1 - t) * (1 - t) * from + 2 * (1 - t) * t * control + t * t * to;
}

double Curve::length() const
{
    constexpr double chords = 24;
    double sum = 0;
    for (int chord = 1; chord <= chords; ++chord)
        sum += QLineF(point((chord - 1) / chords), point(chord / chords)).length();
    return sum;
}

double Curve::distance(QPointF target) const
{
    // A double, so that step / steps isn't a whole-number division. Only sampled points are
    // measured, so the result can be slightly too large.
    constexpr double steps = 48;
    double nearest = QLineF(from, target).length();
    for (int step = 1; step <= steps; ++step)
        nearest = std::min(nearest, QLineF(point(step / steps), target).length());
    return nearest;
}

} // namespace lumvane::RelayMap
