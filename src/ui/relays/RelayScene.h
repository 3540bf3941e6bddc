#pragma once

#include "app/relays/RelayDraft.h"
#include "ui/relays/RelayRoute.h"

namespace lumvane {

// Where everything lies on a relay map of one size.
struct RelayScene {
    struct Node {
        QString id;
        std::optional<ClaudeSession> session; // none for the person
        QPoint at;

        bool operator==(const Node&) const = default;
    };

    RelayScene() = default;
    // The ends of `draft` are shown even when not all sessions fit.
    RelayScene(QSize size, const QList<ClaudeSession>& sessions, const QList<RelayMap::Link>& links,
               const std::optional<RelayDraft>& draft);

    std::optional<Node> node(const QString& id) const;
    int tileWidth() const;

    // The id of the node, and the conversation of the curve, that a point is close to.
    std::optional<QString> near(QPointF point) const;
    std::optional<RelayMap::Link> line(QPointF point) const;

    QList<Node> nodes; // the person first
    QList<RelayRoute> routes;
    QList<ClaudeSession> overflow; // those that don't fit
};

} // namespace lumvane
