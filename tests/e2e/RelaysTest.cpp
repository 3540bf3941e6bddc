/*
 * Works the relays of the running application with real pointer and key events. One test drags
 * between two sessions to write a message, sends it and takes it back; the other follows names
 * with right-to-left text from the sidebar to Relays and the map. Steps go through the window,
 * while results are read from its texts and from the model behind it, which `SampleWorld` fills
 * before the local store connects.
 */
#include "e2e/RealWindow.h"

#include "app/roles/Navigation.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/relays/RelayMapView.h"

#include <QPlainTextEdit>

namespace lumvane::test {
namespace {

TEST(Relays, ADragOpensARelayWhoseLetterFliesAndCanBeTakenBack)
{
    RealWindow window;
    AppModel& model = window.model();
    LocalSessionStore& local = model.local();
    const SampleWorld world(model);
    window.resize(1280, 800);
    window.press(Command::relays);
    ASSERT_TRUE(window.comesToShow("Wake idle sessions"));
    window.saveScreenshots("relays-empty");
    await(local.connect());
    RelayMapView* map = Widgets::descendants<RelayMapView>(window.window()).first();

    // `click` would let go of the button at once, so the drag is made of parts: `hover` moves the
    // pointer without touching the button, which stays down from one session to the other.
    window.hover(findNamed(map, "Migrate the image cache"));
    xdotool({"mousedown", "1"});
    window.hover(findNamed(map, "Upgrade the tax library"));
    window.saveScreenshots("relays-drag");
    xdotool({"mouseup", "1"});
    const auto* field = qobject_cast<QPlainTextEdit*>(window.get("Message Upgrade the tax library"));
    EXPECT_EQ(model.navigation().relayDraft(), (RelayDraft{world.outsideWorking, world.outsideWaiting}));

    window.type("Check the rounding");
    // A message the other way arrives with the text half typed. What is typed next must still land
    // in the same field, after the words already there.
    Messages::appendLog(Messages::compose(world.outsideWaiting, "Tax", world.outsideWorking, "Cache", "Any news?"));
    ASSERT_TRUE(window.comesToShow("Any news?"));
    window.type(" of VAT");
    ASSERT_TRUE(waitUntil([&] { return field->toPlainText() == "Check the rounding of VAT"; }));
    ASSERT_TRUE(waitUntil([&] { return map->letters(0).isEmpty(); }));

    // A letter in flight is elsewhere at another time.
    const Live<bool> flew;
    // Installed before the sending, as the flight may be over by the time a wait looks. Returning
    // false lets the paint go on.
    Widgets::onEvent(map, [flew, map](QEvent* event) {
        if (event->type() == QEvent::Paint && map->letters(0) != map->letters(1e12))
            flew.set(true);
        return false;
    });
    window.press(Command::send);
    ASSERT_TRUE(window.comesToShow("Unsend"));
    const Messages::Message message = local.messages().last();
    EXPECT_EQ(message.body, "Check the rounding of VAT");
    EXPECT_TRUE(Messages::waiting(message));
    // Equal lists alone would also pass before take-off, when both are empty. Once it flew, they
    // mean that the letter has come to rest.
    ASSERT_TRUE(waitUntil([&] { return *flew && map->letters(0) == map->letters(1e12); }));
    EXPECT_EQ(map->letters(0).size(), 1);
    EXPECT_EQ(field->toPlainText(), "");
    window.saveScreenshots("relays-sent");

    window.click("Unsend");
    EXPECT_TRUE(window.comesToHide("Unsend"));
    // The copy taken before Unsend is asked about again, and its answer must have changed.
    EXPECT_FALSE(Messages::waiting(message));
    EXPECT_TRUE(map->letters(0).isEmpty());

    window.press("Escape");
    EXPECT_TRUE(window.comesToShow("Migrate the image cache and Upgrade the tax library"));
    window.resize(900, 560);
    window.saveScreenshots("relays-narrow");
}

// A name that reverses what follows it, next to one written right to left: each reads as it is, in its place, and the
// word between them stays where it is.
TEST(Relays, NamesAreShownAsTheyAreInTheSidebarTheRelaysAndTheMap)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    // U+202E reverses the display of what follows it, so it is to be spelled out as ‹RLO› with the
    // letters left in their order.
    model.tools().rename(world.outsideWaiting, QStringLiteral(u"Tax \u202Egnidnuor"));
    model.tools().rename(world.outsideWorking, QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD cache"));
    await(model.local().connect());
    Messages::appendLog(Messages::compose(world.outsideWaiting, "Tax", world.outsideWorking, "Cache", "Any news?"));
    window.resize(1280, 800);
    const QString reversing = QStringLiteral(u"Tax ‹RLO›gnidnuor");
    ASSERT_TRUE(window.comesToShow(reversing));
    window.saveScreenshots("names-sidebar");

    window.press(Command::relays);
    ASSERT_TRUE(window.comesToShow(QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD cache and ") + reversing));
    window.saveScreenshots("names-relays");
    window.resize(900, 560);
    window.saveScreenshots("names-relays-narrow");

    window.resize(1280, 800);
    window.press(Command::map);
    ASSERT_TRUE(window.comesToShow(reversing));
    window.saveScreenshots("names-map");
}

} // namespace
} // namespace lumvane::test
