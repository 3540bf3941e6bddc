/*
 * Lays out a relay map for one size: first the nodes on a ring, then the curves between them, then
 * the list of sessions left over. The order matters, since the later two look up the nodes already
 * placed. Afterwards the scene answers which node or curve a point is close to.
 */
#include "ui/relays/RelayScene.h"

#include "base/Lists.h"

#include <QLineF>

namespace lumvane {
namespace {

constexpr QSizeF margin(66, 62);
constexpr double tileSpacing = 100;
constexpr int fewestShown = 4;
constexpr double curveReach = 10;

// Of the items closer than `reach` the closest, or the first of several.
template <class T, class Distance>
const T* closest(const QList<T>& items, double reach, Distance distance)
{
    // An empty list gives its end, hence null. The result points into `items`.
    const auto found = std::ranges::min_element(items, {}, distance);
    return found != items.end() && distance(*found) < reach ? &*found : nullptr;
}

} // namespace

RelayScene::RelayScene(QSize size, const QList<ClaudeSession>& sessions, const QList<RelayMap::Link>& links,
                       const std::optional<RelayDraft>& draft)
{
    // One place goes to the person. With room for 3, the limit is still 4 sessions, not 2.
    const int limit = std::max(RelayMap::capacity(size, margin, tileSpacing) - 1, fewestShown);
    // Without a reader the sender stands in twice, which the set folds into one.
    const QSet<QString> keep = draft ? QSet{draft->from, draft->to.value_or(draft->from)} : QSet<QString>();
    const QList<ClaudeSession> shown = RelayMap::shown(sessions, links, keep, limit);
    const QList<QPointF> points = RelayMap::ring(shown.size() + 1, size, margin);

    nodes.append({Messages::person, std::nullopt, points.first().toPoint()});
    // The count of nodes so far is the index of the next point: the first session takes point 1,
    // after the person's 0.
    for (const ClaudeSession& session : shown)
        nodes.append({session.sessionID, session, points[nodes.size()].toPoint()});
    for (const RelayMap::Link& link : links) {
        // A link with an end that isn't shown gets no curve.
        if (const auto a = node(link.a), b = node(link.b); a && b)
            routes.append({link, {a->at, b->at, QRectF({}, size).center()}});
    }
    overflow = Lists::filtered(sessions, [this](const ClaudeSession& session) { return !node(session.sessionID); });
}

std::optional<RelayScene::Node> RelayScene::node(const QString& id) const
{
    return Lists::find(nodes, &Node::id, id);
}

int RelayScene::tileWidth() const
{
    // The gap between the first two nodes, less 6: 100 points apart gives 94, and 200 is held to
    // 128.
    return nodes.size() < 2 ? 122 : std::clamp(qRound(QLineF(nodes[0].at, nodes[1].at).length() - 6), 88, 128);
}

std::optional<QString> RelayScene::near(QPointF point) const
{
    const Node* found =
        closest(nodes, RelayRoute::tileReach, [&](const Node& each) { return QLineF(each.at, point).length(); });
    return found ? std::optional(found->id) : std::nullopt;
}

std::optional<RelayMap::Link> RelayScene::line(QPointF point) const
{
    const RelayRoute* found =
        closest(routes, curveReach, [&](const RelayRoute& each) { return each.curve.distance(point); });
    return found ? std::optional(found->link) : std::nullopt;
}

} // namespace lumvane
