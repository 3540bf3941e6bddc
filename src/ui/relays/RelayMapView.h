#pragma once

#include "ui/kit/Stack.h"
#include "ui/relays/RelayScene.h"
#include "ui/relays/RelaysView.h"

namespace lumvane {

class RelayTile;

// The person and the sessions around a ring, with their conversations between them. What the user does here only sets
// the model's relay draft. It repaints by itself only while a letter flies or a session answers.
class RelayMapView : public View {
public:
    RelayMapView(const RelaysView::Needs& needs, const Live<QList<RelayMap::Link>>& links);

    // Where the letters are that fly or wait to be read, at a time of the SpriteClock.
    QList<QPointF> letters(double time) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Drag {
        QString from;
        QPoint at;
    };

    void addNotes();
    void setScene(RelayScene scene);
    RelayTile* addTile(const RelayScene::Node& node);
    void choose(const QString& id);
    void drag(const QString& from, QPoint at);
    void drop();
    void hover(const std::optional<QString>& key);
    void launch(const QList<Messages::Message>& log);

    bool isAnswering(const RelayRoute& route) const;
    void paintRoute(QPainter& painter, const RelayRoute& route, std::optional<double> time) const;
    void paintDrag(QPainter& painter) const;

    RelaysView::Needs m_needs;
    Live<QSize> m_size;
    RelayScene m_scene;
    QHash<QString, RelayTile*> m_tiles;
    Live<QList<ClaudeSession>> m_overflow;
    QWidget* m_overflowMenu = nullptr;

    std::optional<Drag> m_drag;
    Live<std::optional<QString>> m_target;
    std::optional<QString> m_hovered;
    bool m_pressed = false; // on the map itself, for a click

    QSet<QString> m_logged;
    QHash<QString, double> m_flights; // when each letter left, by message id
};

} // namespace lumvane
