#pragma once

#include "ui/kit/Clickable.h"
#include "ui/relays/RelayScene.h"
#include "ui/relays/RelaysView.h"

namespace lumvane {

// The person or a session on the relay map. It is clicked, or dragged to another.
class RelayTile : public Clickable {
public:
    // A drag would land on a `targeted` tile.
    RelayTile(const RelaysView::Needs& needs, const RelayScene::Node& node, const Value<bool>& targeted, Action choose);

    // Follows the node, which keeps its id.
    void place(const RelayScene::Node& node, int width);
    bool isInDraft() const;

    // In the coordinates of the map.
    std::function<void(QPoint)> onDrag;
    Action onDrop;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString name() const;
    bool isWaking() const;
    Child statusLine();
    void fillMenu(Menu& menu) const;

    RelaysView::Needs m_needs;
    QString m_id;
    Live<ClaudeSession> m_session;
    QPoint m_pressedAt;
    bool m_dragging = false;
};

} // namespace lumvane
