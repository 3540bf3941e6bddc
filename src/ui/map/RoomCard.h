#pragma once

#include "ui/map/SessionFigure.h"
#include "ui/map/TownPlan.h"

namespace lumvane {

// A room of the map: a wall, a floor with a rug in the room's colour, the people on it, and a label across the top.
class RoomCard : public View {
public:
    // The room around the card, for its label and its shadow.
    static constexpr QMargins reach{8, 16, 8, 4};

    RoomCard(const Live<TownPlan::Room>& room, const SessionFigure::Open& open);

    // The least width of a room's card, its reach included: room for its fullest row of people.
    static int narrowest(const TownPlan::Room& room);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintWall(QPainter& painter, const QRect& wall) const;
    void paintFloor(QPainter& painter, const QRect& floor) const;
    void paintCard(QPainter& painter) const;

    Color m_accent;
    // The people move, and have the card painted again and again. A tall card is kept in bands, drawn as they show.
    QList<QPixmap> m_bands;
    QSize m_bandsSize;
};

} // namespace lumvane
