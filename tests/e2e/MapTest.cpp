/*
 * End-to-end tests that open a real window in map mode and check the two forms the map can take: a
 * simple one built from room cards, and a web page fetched from the site's embed/map address. A
 * test prepares its backend and model, switches the navigation mode, then polls with waitUntil or
 * a comesTo helper, because the window and the web page change asynchronously. Backends are
 * declared before the window, so they are destroyed after it. Where something must not happen,
 * settle() comes first, to give it time to happen.
 */
#include "app/map/MapStore.h"
#include "app/roles/Navigation.h"
#include "app/tools/ToolsStore.h"
#include "e2e/RealWindow.h"
#include "support/MapSite.h"
#include "support/StandInBackend.h"
#include "support/app/SampleWorld.h"
#include "support/ui/ShownPage.h"
#include "ui/map/MapPage.h"
#include "ui/map/RoomCard.h"

#include <QWebEngineView>

namespace lumvane::test {
namespace {

// A map that is ready at once, seen or not, and paints the whole view in one colour.
constexpr char paintedMap[] = R"(<!doctype html><body style="margin:0; background:#ff00ff; height:100vh"><script>
    window.lumvaneMap = { set() {}, answered() {} };
    setTimeout(() => window.webkit.messageHandlers.lumvane.postMessage({type: "ready"}))</script>)";

// Looks only at the centre pixel, which paintedMap turns to 255, 0, 255 (#ff00ff). The null check
// must come first, since an empty grab has no pixel to read.
bool painted(QWebEngineView* view)
{
    const QImage shot = view->grab().toImage();
    return !shot.isNull() && shot.pixel(shot.width() / 2, shot.height() / 2) == qRgb(255, 0, 255);
}

TEST(Map, ARepositoryAndItsWorktreeShareARoomAndAClickOpensTheTerminal)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    // Known before the map first opens, so that nobody moves once it has.
    const auto roomOfWorktree = [&] {
        return model.map().project(MapStore::folder(*model.runtime().terminal(world.done))).id;
    };
    // The worktree's terminal has to resolve to the repository's own room, so the expected id is
    // built from world.billing.
    EXPECT_TRUE(waitUntil([&] { return roomOfWorktree() == "folder." + world.billing; })) << roomOfWorktree();
    model.navigation().setMode(Navigation::Mode::map);

    // Gives one entry per card, its name and its number of figures, such as "billing-api 2". The
    // comparison below is between lists, so the order of the cards counts too.
    const auto rooms = [&] {
        QStringList found;
        for (RoomCard* card : Widgets::descendants<RoomCard>(window.window()))
            found << card->accessibleName() + u' ' + QString::number(Widgets::descendants<SessionFigure>(card).size());
        return found;
    };
    EXPECT_TRUE(waitUntil([&] { return rooms() == QStringList{"billing-api 2", "storefront 3", "Lounge 2"}; }))
        << rooms().join(", ");
    EXPECT_THAT(window.texts(),
                testing::IsSupersetOf({"2 need you", "2 working", "1 offline", "1 needs you", "2 idle"}));
    // With no page from a site, the map must do without a web view altogether.
    EXPECT_TRUE(Widgets::descendants<QWebEngineView>(window.window()).isEmpty());
    window.hover("Add search filters, Working");
    window.saveScreenshots("map");
    window.resize(900, 600);
    window.saveScreenshots("map-narrow");

    window.click("Fix the checkout total, Needs approval");
    EXPECT_TRUE(waitUntil([&] { return model.navigation().shows(Selection::terminal(world.needsApproval)); }));
}

TEST(Map, TheSitesPageTakesOverAndOnlyItCanAnswer)
{
    StandInBackend site;
    StandInBackend stranger;
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    site.use();
    // The page is put in place before the map opens, with a short retry so that the change from
    // unreachable to loaded comes quickly.
    model.map().page = std::make_unique<MapPage>(MapPage::Waits{.retry = 200ms});
    model.navigation().setMode(Navigation::Mode::map);
    const QString plaque = "This is the simple map, shown while 127.0.0.1 can't be reached.";
    ASSERT_TRUE(window.comesToShow(plaque));
    window.hover("Add search filters, Working");
    window.saveScreenshots("map-unreachable");

    site.answer("embed/map", 200, mapSitePage);
    ASSERT_TRUE(window.comesToHide(plaque));
    const ShownPage page(window.window());
    // The ?. makes an empty list of scenes count as "not yet" instead of raising a script error.
    ASSERT_TRUE(page.comesTrue("scenes.at(-1)?.questions.length == 1"));
    // Counted once the page has loaded, so that leaving the map and coming back can be shown to
    // cause no further request.
    const qsizetype requests = site.count("embed/map");
    model.navigation().showHome();
    settle();
    model.navigation().setMode(Navigation::Mode::map);
    const QString id = page.value("scenes.at(-1).questions[0].id").toString();
    EXPECT_EQ(site.count("embed/map"), requests);
    page.middleOf("#agent"); // once the page has drawn, which on a busy machine comes well after it is ready
    window.saveScreenshots("map-site");

    // The number labels the reply: the page files it under answers[number], which keeps the
    // attempts apart.
    const auto answer = [&](int number, const QString& question, const QString& option) {
        page.value(QString("post({type: 'answer', n: %1, id: '%2', option: '%3'})")
                       .arg(QString::number(number), question, option));
    };
    // The added 0 makes an id that no waiting question has, so the reply is a refusal.
    answer(1, id + u'0', "3");
    EXPECT_TRUE(page.comesTrue("answers[1] == 'That question is no longer waiting, so nothing was sent.'"));

    stranger.answer("page", 200, mapSitePage);
    page.value("setTimeout(() => location = '"
               + stranger.url().resolved(QUrl("/page")).toString().replace("127.0.0.1", "localhost") + "')");
    ASSERT_TRUE(page.comesTrue("location.pathname == '/page' && window.post"));
    EXPECT_TRUE(window.comesToShow("Loading the map"));
    window.saveScreenshots("map-loading");
    // The id is real this time, so only the page's origin can stop the answer. The rename then
    // changes the model, which must not send the stranger a scene either.
    answer(2, id, "2");
    page.value("post({type: 'ready'})");
    model.tools().rename(world.outsideWorking, "Another scene");
    settle();
    EXPECT_EQ(page.value("scenes.length"), 0);

    site.answer("embed/map", 200, mapSitePage);
    page.value("setTimeout(() => location = '" + site.url().toString() + "/embed/map')");
    ASSERT_TRUE(page.comesTrue("window.scenes?.length"));
    answer(3, id, "1");
    // Strictly null, since a reply that hasn't arrived is undefined and would pass a loose
    // comparison.
    EXPECT_TRUE(page.comesTrue("answers[3] === null"));
    await(model.runtime().keys(world.needsApproval, {"enter"}));
    // Reading 1, not the 3 or 2 sent before, shows which answer reached the terminal.
    EXPECT_TRUE(waitUntil([&] { return await(model.runtime().read(world.needsApproval)).contains("You said: 1"); }));
}

TEST(Map, ThePageThatGotReadyWhileTheMapWasAwayIsDrawnWhenItComesBack)
{
    StandInBackend site;
    RealWindow window;
    AppModel& model = window.model();
    site.use();
    model.map().page = std::make_unique<MapPage>(MapPage::Waits{.retry = 300ms});
    // The model keeps ownership; this reference holds only while map().page isn't replaced. The
    // cast is unchecked and relies on the MapPage stored just above.
    const auto& page = static_cast<const MapPage&>(*model.map().page);
    model.navigation().setMode(Navigation::Mode::map);
    ASSERT_TRUE(window.comesToShow("This is the simple map, shown while 127.0.0.1 can't be reached."));

    // Leaving before the site can answer makes the page load and get ready out of sight.
    model.navigation().showHome();
    site.answer("embed/map", 200, paintedMap);
    ASSERT_TRUE(waitUntil([&] { return page.ready(); }));
    const qsizetype requests = site.count("embed/map");
    // The first visit shows a page that has never been seen, the second one that was shown and
    // hidden again.
    for (int visit = 0; visit < 2; ++visit) {
        model.navigation().setMode(Navigation::Mode::map);
        EXPECT_TRUE(waitUntil([&] { return painted(ShownPage(window.window()).view()); })) << visit;
        model.navigation().showHome();
        settle();
    }
    EXPECT_EQ(site.count("embed/map"), requests);
}

// The window begins on the map, and leaves it at once for the home page of a user who is signed out.
TEST(Map, TheSitesPageWaitsUntilTheMapIsSeen)
{
    StandInBackend site;
    site.use();
    // Answered before the window exists, so a page loaded too early would succeed and be counted.
    site.answer("embed/map", 200, mapSitePage);
    RealWindow window;
    AppModel& model = window.model();
    ASSERT_EQ(model.navigation().mode(), Navigation::Mode::focus);
    settle();
    EXPECT_EQ(model.map().page, nullptr);
    EXPECT_EQ(site.count("embed/map"), 0);

    model.navigation().setMode(Navigation::Mode::map);
    EXPECT_TRUE(ShownPage(window.window()).comesTrue("window.scenes?.length"));
    EXPECT_FALSE(window.shows("This is the simple map, shown while 127.0.0.1 can't be reached."));
    EXPECT_EQ(site.count("embed/map"), 1);
}

} // namespace
} // namespace lumvane::test
