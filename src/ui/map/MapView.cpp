/*
 * Lays out the native town map: a header with the name and counts, and under it a scrolling town
 * of room cards. The header stands outside the scroll area, so it stays in sight. Everything reads
 * the one live scene, so that pills, cards and the least column width follow its changes. Insets
 * and gaps are lessened by what a view paints around itself, so that the visible edges line up
 * rather than the frames.
 */
#include "ui/map/MapView.h"

#include "core/cloud/Config.h"
#include "ui/art/PixelIcon.h"
#include "ui/kit/GridLayout.h"
#include "ui/kit/Kit.h"
#include "ui/map/MapPalette.h"
#include "ui/map/Pill.h"
#include "ui/map/RoomCard.h"

namespace lumvane {
namespace {

using TownPlan::Count;
using TownPlan::Room;

constexpr int margin = 24;
constexpr int narrowestRoom = 300;

Child header(const Live<MapScene>& scene)
{
    // The pills are keyed by icon, so counts that are shown together need different icons.
    const auto counts = [=] { return TownPlan::counts(scene->sessions); };
    const auto pill = [](const Live<Count>& count) -> Child {
        return make<Pill>(Row{
            make<PixelIcon>(count->icon, 1, std::optional(count->color)),
            make<Text>(count.of(&Count::label), TextStyle::compact).semibold().lines(1).color(Color(count->color)),
        }
                              .spacing(Space::tagParts));
    };
    // A capsule starts 4 inside its pill's frame: a side of 20 puts it 24 from the window's edge,
    // in line with the cards.
    const int side = margin - Pill::reach.left();
    return Row{
        make<Pill>(make<Text>(scene.of(&MapScene::name), TextStyle::body).pixel().lines(1).color(MapPalette::ink)),
        make<KeyedList<Count>>(counts, &Count::icon, pill).horizontal().priority(),
    }
        .spacing(0)
        .padding(side, Space::block, side, 0)
        .fillWidth()
        .fillColor(MapPalette::lawn);
}

Child mapButton(const QString& title, const Action& action)
{
    // The handlers and the fill hold copies of this one Live, which is how a press reaches the
    // colour.
    const Live pressed(false);
    Clickable& button = make<Clickable>(make<Text>(title, TextStyle::compact).semibold().color(Theme::white), action);
    QObject::connect(&button, &Clickable::pressed, &button, [=] { pressed.set(true); });
    QObject::connect(&button, &Clickable::released, &button, [=] { pressed.set(false); });
    return button.flat().padding(Space::group, Space::barInset).capsule([=] {
        return MapPalette::ink.opacity(*pressed ? 0.8 : 1);
    });
}

Child grid(const Live<MapScene>& scene, const SessionFigure::Open& open)
{
    const auto card = [open](const Live<Room>& room) -> Child { return Column{make<RoomCard>(room, open)}; };
    const int around = RoomCard::reach.left() + RoomCard::reach.right();
    // A card's frame reaches 8 past it on either side. Columns so start from 316, and a spacing of
    // 8 shows as a gap of 24.
    RowList& list = make<KeyedList<Room>>(scene.of(TownPlan::rooms), &Room::id, card)
                        .grid(narrowestRoom + around)
                        .spacing(margin - around)
                        .lazy();
    // A full row of the Lounge is wider than the narrowest room: no column is narrower than a card needs.
    const Value<int> narrowest = [scene] {
        // Five people in the Lounge take 5 * 70 - 6 = 344, or 384 with the floor's sides and the
        // reach. Three in another room come to 316, which is the starting value.
        int widest = narrowestRoom + around;
        for (const Room& room : TownPlan::rooms(*scene))
            widest = std::max(widest, RoomCard::narrowest(room));
        return widest;
    };
    // The cast holds only because grid() has given the list its layout. Without the two calls
    // after it, the list could keep a size worked out from the former width.
    narrowest.follow(&list, [&list](int width) {
        static_cast<GridLayout*>(list.layout())->setNarrowestColumn(width);
        list.layout()->invalidate();
        list.updateGeometry();
    });
    return list;
}

Child plaque()
{
    const auto sentence = [] {
        return "This is the simple map, shown while " + cloud::Config::siteName() + " can't be reached.";
    };
    return make<Pill>(make<Text>(sentence, TextStyle::compact).medium().color(MapPalette::ink));
}

} // namespace

MapView::MapView(const Live<MapScene>& scene, const SessionFigure::Open& open, const Action& newSession)
{
    const int side = margin - RoomCard::reach.left();
    // The room left below the town.
    constexpr int belowTown = 22;
    Column town{
        Row{mapButton("New session", newSession)}.padding(0, Space::cards, 0, 0).visibleWhen([=] {
            return scene->sessions.isEmpty();
        }),
        grid(scene, open),
        Row{plaque()}.padding(0, Space::rows, 0, 0),
    };
    // The rooms' labels and the pills' shadows reach out of their frames: the gaps are those between the frames.
    town.spacing(Space::items)
        .alignCenter()
        .padding(side, Space::stacked, side, belowTown)
        .fill()
        .fillColor(MapPalette::lawn);
    Column{header(scene), make<ScrollArea>(town)}.spacing(0).attachTo(this);
}

} // namespace lumvane
