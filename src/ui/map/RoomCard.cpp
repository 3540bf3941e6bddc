/*
 * Builds a room's card from a floor of people with a label laid over it, and paints the room
 * behind them from kept pictures. One seating rule sets the figures' size, the row's length and
 * the card's least width, so that the grid's columns fit what crowd() lays out. The picture
 * depends only on accent, size and pixel ratio, never on the people, which is why it can be kept
 * while they move.
 */
#include "ui/map/RoomCard.h"

#include "base/Names.h"

#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"
#include "ui/map/MapPalette.h"
#include "ui/map/Pill.h"

#include <QPaintEvent>

namespace lumvane {
namespace {

using Person = MapScene::Session;
using TownPlan::Room;

constexpr int wallHeight = 18;
constexpr double corner = 4;
constexpr int figureGap = 6;
constexpr int bandHeight = 256;

struct Seating {
    double scale;
    int width;
    int perRow;
};

// The Lounge seats more people to a row, at a smaller scale.
Seating seatingOf(const TownPlan::Room& room)
{
    return room.lounge ? Seating{2, 64, 5} : Seating{3, 88, 3};
}

// There is one gap fewer than people: three at 88 take 3 * 94 - 6 = 276. Nobody takes 0, where the
// formula would give -6.
int across(const Seating& seating, qsizetype people)
{
    return people == 0 ? 0 : static_cast<int>(people) * (seating.width + figureGap) - figureGap;
}

constexpr int floorSide = 12;

// Centred rows of a fixed count: the card is at least as wide as its fullest row.
Child crowd(const Live<Room>& room, const SessionFigure::Open& open)
{
    // Read once, as the card is made: a later change of `lounge` would not change the seating.
    const Seating seating = seatingOf(*room);
    const auto figure = [=](const Live<Person>& person) -> Child {
        return make<SessionFigure>(person, seating.scale, open).fixedWidth(seating.width);
    };
    // The Lounge may hold everybody: only those near the window are made.
    RowList& list = make<KeyedList<Person>>(room.of(&Room::sessions), &Person::id, figure).flow().spacing(figureGap);
    // The cast relies on flow() above having set this layout.
    auto* rows = static_cast<FlowLayout*>(list.layout());
    rows->setLineGap(12);
    rows->centerLines();
    rows->setItemWidth(seating.width);
    list.lazy().maxWidth(across(seating, seating.perRow));
    // The least width comes from the count, since a lazy list has not made all its figures. It
    // stops growing at a full row; further people wrap below.
    const Value<qsizetype> people = [room] { return room->sessions.size(); };
    people.follow(&list, [&list, seating](qsizetype count) {
        list.setMinimumWidth(across(seating, std::min<qsizetype>(count, seating.perRow)));
    });
    return list;
}

Child label(const Live<Room>& room)
{
    const auto text = [](const Value<QString>& words, const Value<Color>& color) -> Text& {
        return make<Text>(words, TextStyle::compact).semibold().lines(1).color(color);
    };
    return make<Pill>(Row{
        make<View>().fixedSize(7, 7).capsule(Color(room->accent)),
        text([=] { return Names::shown(room->title); }, MapPalette::ink),
        text([=] { return room->note.label; }, [=] { return Color(room->note.color); }).priority(),
    }
                          .spacing(Space::barInset));
}

} // namespace

RoomCard::RoomCard(const Live<Room>& room, const SessionFigure::Open& open)
    : m_accent(room->accent)
{
    // The margins keep people clear of the wall: 16 + 18 + 14 = 48 from the frame's top. The
    // sides, 8 + 12 each, are the ones that narrowest() adds, so the two must change together.
    const Stack floor = Column{crowd(room, open)}.alignCenter().fillWidth();
    floor.widget()->setContentsMargins(reach + QMargins(floorSide, wallHeight + 14, floorSide, 14));
    // The capsule starts 6 inside the card's left edge: 8 + 6, less the 4 that the pill keeps for
    // its shadow.
    const int indent = reach.left() + 6 - Pill::reach.left();
    Layers(floor).over(Row{label(room)}.padding(indent, 0), Qt::AlignTop | Qt::AlignLeft).attachTo(this);
    named(room.of(&Room::title));
}

int RoomCard::narrowest(const TownPlan::Room& room)
{
    const Seating seating = seatingOf(room);
    const int row = across(seating, std::min<qsizetype>(room.sessions.size(), seating.perRow));
    return row + 2 * floorSide + reach.left() + reach.right();
}

void RoomCard::paintEvent(QPaintEvent* event)
{
    const double scale = devicePixelRatio();
    // Compared in device pixels, so that a move to a screen of another density drops the bands as
    // a resize does.
    if (m_bandsSize != size() * scale) {
        m_bandsSize = size() * scale;
        // Rounded up: a height of 600 gives three bands, the last of them 88 high.
        m_bands = QList<QPixmap>((height() + bandHeight - 1) / bandHeight);
    }
    // The card holds its own, which the cache may let go; the cache hands them to the card of the map's next opening.
    const QString key = QString("room %1 %2 %3").arg(m_accent.resolved().rgba()).arg(width()).arg(height());
    const auto band = [&](qsizetype index) -> const QPixmap& {
        if (m_bands[index].isNull()) {
            const int top = static_cast<int>(index) * bandHeight;
            m_bands[index] =
                keptPicture(key + u' ' + QString::number(index), QSize(width(), std::min(bandHeight, height() - top)),
                            scale, [this, top](QPainter& painter) {
                                // Each band paints the whole card, shifted up, and keeps the part
                                // that falls on it.
                                painter.translate(0, -top);
                                paintCard(painter);
                            });
        }
        return m_bands[index];
    };
    // Qt copies much faster through a single rectangle than through a region.
    QPainter painter(this);
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        // QRect's bottom is its last row, not the one after: rows 0 to 255 need band 0 alone, and
        // rows 200 to 300 need bands 0 and 1.
        const qsizetype last = std::min(m_bands.size() - 1, qsizetype(part.bottom() / bandHeight));
        for (qsizetype index = std::max(0, part.top() / bandHeight); index <= last; ++index)
            painter.drawPixmap(0, static_cast<int>(index) * bandHeight, band(index));
    }
}

void RoomCard::paintCard(QPainter& painter) const
{
    const QRect card = rect() - reach;
    // The drop of 3 stays within the 4 that the reach leaves below the card.
    Decoration{.fill = MapPalette::shadow, .radius = corner}.paint(painter, card.translated(0, 3));
    Decoration{.fill = MapPalette::floor, .radius = corner}.paint(painter, card);
    // The wall starts 1 down and is 17 high, so it ends where the floor begins, 18 below the
    // card's top.
    paintWall(painter, {card.left() + 1, card.top() + 1, card.width() - 2, wallHeight - 1});
    paintFloor(painter, card.adjusted(0, wallHeight, 0, 0));
    // Last, so that the outline lies over the edges of wall and floor.
    Decoration{.border = MapPalette::outline, .radius = corner, .borderWidth = 1.5}.paint(painter, card);
}

void RoomCard::paintWall(QPainter& painter, const QRect& wall) const
{
    painter.fillRect(wall, MapPalette::wall.resolved());
    // A darker strip, 2 high, along the wall's foot.
    painter.fillRect(wall.adjusted(0, wall.height() - 2, 0, 0), Color(0x000000).opacity(0.12).resolved());
}

void RoomCard::paintFloor(QPainter& painter, const QRect& floor) const
{
    // The accent is nearly transparent, so the floor's colour must be there before it.
    painter.fillRect(floor.adjusted(6, 6, -6, -6), m_accent.opacity(0.14).resolved());
}

} // namespace lumvane
