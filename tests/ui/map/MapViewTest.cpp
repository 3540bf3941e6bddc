/*
 * Checks the native map that stands in for the site's own, from the plan down to the pixels. The
 * plan is tested as plain data: which rooms there are, who is in them and what the counts say. The
 * other tests set a scene on the live value that the view follows, let the window settle and read
 * the texts, the places of cards and figures, or a picture of the window. Clicks are recorded as
 * the addresses that the view asks to open.
 */
#include "ui/map/MapView.h"

#include "base/Lists.h"
#include "base/Names.h"
#include "support/StandInBackend.h"
#include "support/app/SampleScene.h"
#include "support/ui/Screen.h"
#include "ui/map/Pill.h"
#include "ui/map/RemoteKinn.h"
#include "ui/map/RoomCard.h"

#include <QBuffer>

namespace lumvane::test {
namespace {

using testing::ElementsAre;
using Person = MapScene::Session;
using enum Person::State;

// Id and name are the same, so names must differ within a scene. Without a room the person belongs
// to no project.
Person person(const QString& name, Person::State state, std::optional<QString> room = {})
{
    return {.id = name,
            .name = name,
            .state = state,
            .project = room,
            .word = "Word",
            .href = u'/' + name,
            .program = "claude"};
}

// The view's callbacks write to the list of what was asked, so that list is declared before the
// screen.
struct NativeMap : testing::Test {
    Live<MapScene> scene{MapScene{"This computer"}};
    QStringList asked;
    Screen screen{
        make<MapView>(scene, [this](const QString& href) { asked << href; }, [this] { asked << "new"; }), {1100, 760}};

    // How many figures stand in each row, from the top.
    QList<int> rows() const
    {
        settle();
        QMap<int, int> counts;
        for (const SessionFigure* figure : Widgets::descendants<SessionFigure>(screen.window()))
            ++counts[figure->y()];
        return counts.values();
    }
};

TEST(TownPlan, TheIdleAndTheRoomlessLoungeAndNobodyWhoIsOffIsShown)
{
    const MapScene scene{.name = "Town",
                         .projects = {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}},
                         .sessions = {person("w", working, "a"), person("n", needs, "a"), person("i", idle, "b"),
                                      person("d", done, "c"), person("o", off, "c"), person("lost", needs, "gone"),
                                      person("free", working), person("w2", working, "d")}};
    const auto summary = [](const TownPlan::Room& room) {
        return room.title + u'|' + room.note.label + u'|' + Lists::mapped(room.sessions, &Person::name).join(u',');
    };
    // The idle one leaves B, which is then empty and not listed. Those whose room is unknown or
    // missing join the Lounge, and its note calls all three idle although one needs the user and
    // one works. The one who is off appears nowhere.
    EXPECT_THAT(Lists::mapped(TownPlan::rooms(scene), summary),
                ElementsAre("A|1 needs you|w,n", "C||d", "D|1 working|w2", "Lounge|3 idle|i,lost,free"));
    // These count sessions wherever they stand: n and lost need the user; w, free and w2 work.
    // Idle and done are not mentioned.
    EXPECT_THAT(Lists::mapped(TownPlan::counts(scene.sessions), &TownPlan::Count::label),
                ElementsAre("2 need you", "3 working", "1 offline"));
    // With no word for the state, the help goes straight from the name to what is being done.
    EXPECT_EQ(TownPlan::help({.id = "a", .name = "Ana", .doing = "Tests"}), Names::shown("Ana") + " · Tests");
}

TEST_F(NativeMap, OnlyATownWithNobodyOffersANewSession)
{
    // No site address is set here: the plaque still says what the map stands in for.
    const QString plaque = "This is the simple map, shown while the Lumvane site can't be reached.";
    EXPECT_THAT(screen.texts(), ElementsAre("This computer", "New session", plaque));
    saveScreenshots(screen.window(), "map-0");
    screen.click("New session");
    EXPECT_THAT(asked, ElementsAre("new"));

    scene.set({.name = "This computer", .sessions = {person("Ana", off)}});
    // Someone who is off has no figure, yet the town is not empty, so the button goes.
    EXPECT_THAT(screen.texts(), ElementsAre("This computer", "1 offline", plaque));
}

TEST_F(NativeMap, TheTitleSitsInItsPillsOwnMargins)
{
    settle();
    const QWidget* title = screen.get("This computer");
    const QWidget* pill = title;
    // Climbs from the label to the pill around it; the title must stand inside one, as the climb
    // has no other end.
    while (dynamic_cast<const Pill*>(pill) == nullptr)
        pill = pill->parentWidget();
    // The widget is larger than the capsule by its reach on each side, which has to come off
    // before margins are compared.
    const QRect capsule = pill->rect() - Pill::reach;
    const QRect words(title->mapTo(pill, title->contentsRect().topLeft()), title->contentsRect().size());
    EXPECT_EQ(words.marginsAdded({11, 6, 11, 6}), capsule);
}

TEST_F(NativeMap, AFigureKeepsItsWidgetAndFollowsItsPerson)
{
    MapScene town{.name = "Town", .projects = {{"a", "A"}}};
    for (const char* name : {"Ana", "Bo", "Cy", "Di"})
        town.sessions << person(name, working, "a");
    scene.set(town);
    EXPECT_THAT(rows(), ElementsAre(3, 1));
    const QWidget* last = screen.get("Di, Word");
    // A row that is not full is centred: the fourth figure stands under the second of three.
    EXPECT_EQ(last->x(), screen.get("Bo, Word")->x());

    town.sessions.move(3, 0);
    town.sessions[0].word = "Done";
    town.sessions[0].href = "/moved";
    scene.set(town);
    // The very same widget, although the person has moved to the front and has a new word. The
    // click below shows that it follows the new address too.
    EXPECT_EQ(screen.get("Di, Done"), last);
    screen.click("Di, Done");
    EXPECT_THAT(asked, ElementsAre("/moved"));
}

TEST_F(NativeMap, TheLoungeSeatsFiveInARowEvenInANarrowWindow)
{
    MapScene town{"Town"};
    for (const char* name : {"Ana", "Bo", "Cy", "Di", "Ed", "Flo"})
        town.sessions << person(name, idle);
    scene.set(town);
    for (const int width : {600, 360}) {
        screen.window()->resize(width, 600);
        EXPECT_THAT(rows(), ElementsAre(5, 1)) << width;
        RoomCard* lounge = Widgets::descendants<RoomCard>(screen.window()).at(0);
        // Figures may sit deeper in the card than its direct children, so their places are mapped
        // to the card first.
        for (const SessionFigure* figure : Widgets::descendants<SessionFigure>(lounge))
            EXPECT_TRUE(lounge->rect().contains({figure->mapTo(lounge, QPoint()), figure->size()})) << width;
    }

    // Beside a room, the Lounge takes a column wide enough for it rather than the room's half of the width.
    town.projects = {{"a", "A"}};
    town.sessions << person("Gus", working, "a");
    scene.set(town);
    // Tries six widths in steps of 40, as the change between rooms side by side and rooms stacked
    // may fall anywhere among them.
    for (int width = 640; width <= 840; width += 40) {
        screen.window()->resize(width, 600);
        settle();
        const QList<RoomCard*> cards = Widgets::descendants<RoomCard>(screen.window());
        ASSERT_EQ(cards.size(), 2);
        const auto frame = [&](const RoomCard* card) {
            // Cards may overlap in their reach, so only the frames inside it are compared.
            return QRect(card->mapTo(screen.window(), QPoint()), card->size()) - RoomCard::reach;
        };
        EXPECT_FALSE(frame(cards[0]).intersects(frame(cards[1]))) << width;
        EXPECT_LE(frame(cards[1]).right(), screen.window()->width()) << width;
    }
}

TEST_F(NativeMap, NobodyStandsOutsideTheirRoom)
{
    // Few, some and many people, so that rooms are tried both nearly empty and crowded.
    for (const int people : {3, 12, 50}) {
        scene.set(sampleScene(people));
        settle();
        saveScreenshots(screen.window(), "map-" + QString::number(people));
        for (RoomCard* card : Widgets::descendants<RoomCard>(screen.window())) {
            for (const SessionFigure* figure : Widgets::descendants<SessionFigure>(card))
                EXPECT_TRUE((card->rect() - RoomCard::reach).contains({figure->mapTo(card, QPoint()), figure->size()}));
        }
    }
}

// Grass, a wall, a floor and a rug of the room's colour: nothing else is drawn around the people.
TEST_F(NativeMap, RoomsStandOnPlainGrass)
{
    scene.set({.name = "Town", .projects = {{"a", "A"}}, .sessions = {person("Ana", working, "a")}});
    settle();
    const QImage shown = screen.window()->grab().toImage();
    const RoomCard* card = Widgets::descendants<RoomCard>(screen.window()).at(0);
    const QRect room = QRect(card->mapTo(screen.window(), QPoint()), card->size()) - RoomCard::reach;
    const auto colours = [&](const QRect& area) {
        QSet<QRgb> found;
        // QRect's bottom and right are the last pixels inside it, hence <= in both loops.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                found << shown.pixel(x, y);
        }
        return found;
    };
    const QWidget* plaque = screen.get("This is the simple map, shown while the Lumvane site can't be reached.");
    // The strip leaves out 8 pixels under the room and 20 above the plaque. With the room's bottom
    // at 300 and the plaque at 400, grass is 80 and rows 308 to 379 are looked at. At 8 or less
    // the strip would be empty.
    const int grass = plaque->mapTo(screen.window(), QPoint()).y() - 20 - room.bottom();
    ASSERT_GT(grass, 8);
    EXPECT_EQ(colours({0, room.bottom() + 8, shown.width(), grass - 8}), QSet<QRgb>{qRgb(0x74, 0xB3, 0x57)});
    const QRect wall(room.center().x(), room.top() + 2, room.width() / 2 - 4, 12); // beside the label
    EXPECT_EQ(colours(wall), QSet<QRgb>{qRgb(0xF3, 0xEA, 0xD8)});
    const QRect rug(room.left() + 8, room.top() + 28, 30, 30);
    // The rug's colour depends on the room, so the test asks only that there is a single one.
    EXPECT_EQ(colours(rug).size(), 1);
}

TEST_F(NativeMap, ACloudAgentIsDrawnFromTheSitesPicture)
{
    // One flat colour that the map is not expected to draw itself, kept exactly by PNG, so a
    // single pixel is enough to recognise the picture.
    QImage picture(19, 24, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    QBuffer file;
    picture.save(&file, "PNG");
    StandInBackend site;
    site.use();
    site.answer("sprites/juniper.png", 200, file.data());

    scene.set({.name = "Town", .sessions = {{.id = "a", .name = "Juniper", .seed = "juniper", .state = needs}}});
    // Now that a site address is set, the plaque names its host, without the port.
    EXPECT_TRUE(screen.shows("This is the simple map, shown while 127.0.0.1 can't be reached."));
    const RemoteKinn* sprite = Widgets::descendants<RemoteKinn>(screen.window()).at(0);
    // The picture comes over the network, so the window is grabbed again on each poll until the
    // middle of the figure has the colour.
    EXPECT_TRUE(waitUntil([&] {
        const QImage shown = screen.window()->grab().toImage();
        return shown.pixelColor(sprite->mapTo(screen.window(), sprite->rect().center())) == Qt::magenta;
    }));
}

} // namespace
} // namespace lumvane::test
