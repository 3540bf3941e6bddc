/*
 * Paints the map's ground: a tiled grass pattern, then a lane and props planned around the rooms,
 * labels and buttons. Layout and resize events survey where those lie and drop the plan if
 * anything moved; the next paint makes a new one. Paints that fall wholly within the rooms are
 * skipped.
 */
#include "ui/map/Lawn.h"

#include "ui/art/PixelArt.h"
#include "ui/map/MapPalette.h"
#include "ui/map/Pill.h"
#include "ui/map/RoomCard.h"

#include <QPaintEvent>

#include <random>

namespace lumvane {
namespace {

constexpr int pixel = 3;

// A repeating square of `ground`, strewn with marks in the given colours.
QBrush strewn(const QColor& ground, const Sprite& mark, const QList<QColor>& colors)
{
    constexpr int cells = 8;
    constexpr int cell = 14;
    // The tile is 8 * 14 * 3 = 336 pixels square.
    QImage tile(QSize(cells, cells) * cell * pixel, QImage::Format_RGB32);
    tile.fill(ground);
    QPainter painter(&tile);
    // The default seed gives the same pattern in every run.
    std::minstd_rand roll;
    for (int index = 0; index < cells * cells; ++index) {
        // The offset is 0 to 10 cells, so a mark 3 wide ends within its square of 14.
        const QPoint jitter(static_cast<int>(roll() % (cell - 3)), static_cast<int>(roll() % (cell - 3)));
        const QPoint place = (QPoint(index % cells, index / cells) * cell + jitter) * pixel;
        // About two squares in three get a mark.
        if (roll() % 3 != 0)
            painter.drawImage(place, PixelArt::templateImage(mark, pixel, colors[index % colors.size()]));
    }
    painter.end();
    return tile;
}

void paintLane(QPainter& painter, const QRect& lane)
{
    static const QBrush gravel = strewn(0xDCC596, {"##"}, {0xCDB381, 0xE8D5AB});
    painter.fillRect(lane, gravel);
    // `bottom()` is the last row inside: for a lane from 10, 30 high, it is 39, and the lower edge
    // starts at 37.
    for (const int y : {lane.top(), lane.bottom() + 1 - pixel})
        painter.fillRect(lane.left(), y, lane.width(), pixel, QColor(0xC2A773));
}

} // namespace

Lawn::Lawn(const Child& content)
{
    // Qt no longer clears the background, so the paint has to fill whatever the rooms leave open.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContent(this, content);
    fill();
}

bool Lawn::event(QEvent* event)
{
    const bool handled = View::event(event);
    // Rooms that move repaint where they were and are; the grass changes only when the scenery has to make room.
    if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) && survey())
        update();
    return handled;
}

bool Lawn::survey()
{
    constexpr QMargins corners{4, 4, 4, 4};
    QList<QRect> places;
    QRegion covered;
    for (const QWidget* widget : Widgets::descendants<QWidget>(this)) {
        const bool isRoom = dynamic_cast<const RoomCard*>(widget);
        if (isRoom || dynamic_cast<const Pill*>(widget) || qobject_cast<const QAbstractButton*>(widget))
            places << QRect(widget->mapTo(this, QPoint()), widget->size());
        // The room is taken smaller than it is, by its reach and 4 more on each side, so that
        // grass showing at its edges and corners is still repainted.
        if (isRoom)
            covered += places.last() - RoomCard::reach - corners;
    }
    // Without a plan the answer is true even if nothing moved.
    if (m_scenery && places == m_places && size() == m_plannedSize)
        return false;
    m_scenery.reset();
    m_places = places;
    m_plannedSize = size();
    m_covered = covered;
    return true;
}

void Lawn::paintEvent(QPaintEvent* event)
{
    static const QBrush grass = strewn(MapPalette::lawn, {"#.#", ".#."}, {0x69A74E, 0x69A74E, 0x82BF64});
    // Planned only here, since a page that opens lays itself out many times before it is painted.
    if (!m_scenery && !m_plannedSize.isValid())
        survey();
    if (!m_scenery)
        m_scenery = Scenery::plan(m_plannedSize, m_places);
    if ((event->region() - m_covered).isEmpty())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), grass);
    if (!m_scenery->lane.isEmpty())
        paintLane(painter, m_scenery->lane);
    for (const Scenery::Prop& prop : std::as_const(m_scenery->props)) {
        // The shadow falls below the prop, so a repaint that touches only the shadow counts too.
        if (!event->region().intersects(prop.place.adjusted(0, 0, 0, PixelArt::shadowDrop)))
            continue;
        PixelArt::paintShadow(painter, prop.image, prop.place);
        PixelArt::paint(painter, prop.image, prop.place);
    }
}

} // namespace lumvane
