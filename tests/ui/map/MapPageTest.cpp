#include "ui/map/MapPage.h"

#include "support/MapSite.h"
#include "support/StandInBackend.h"
#include "support/StandInBrowser.h"
#include "support/ui/Screen.h"
#include "support/ui/ShownPage.h"

#include <QWebEngineView>

#include <csignal>
#include <ranges>

namespace lumvane::test {
namespace {

using testing::ElementsAre;

struct MapBridge : testing::Test {
    MapBridge() { site.use(); }

    void start(MapPage::Waits waits = {.retry = 100ms})
    {
        page = std::make_unique<MapPage>(waits);
        page->open = [this](const QString& path) { opened << path; };
        // The scene is set before anything is loaded, so the page has to hold it until the site's
        // script is ready for it.
        page->setScene(R"({"name":"first"})");
        screen.emplace(page->makePlace());
        page->load();
    }

    void serve(int times)
    {
        // Each answer is queued for one request, so the number served is also the number of loads
        // that can succeed.
        while (times-- > 0)
            site.answer("embed/map", 200, mapSitePage);
    }

    ShownPage shown() const { return ShownPage(screen->window()); }
    // Readiness alone could be left over from an earlier load, so the request count has to match
    // as well, and exactly: one load too many fails. Only then is the page asked whether a scene
    // has reached it.
    bool readyAfter(int requests) const
    {
        return waitUntil([&] { return site.count("embed/map") == requests && page->ready(); })
            && shown().comesTrue("window.scenes?.length");
    }

    // Members are destroyed from the last to the first: the screen lets go of the page's place
    // before the page goes, and the site outlasts both.
    StandInBackend site;
    QStringList opened;
    std::unique_ptr<MapPage> page;
    std::optional<Screen> screen;
};

TEST_F(MapBridge, AddressesOfTheSiteStandForPaths)
{
    // Query and fragment are dropped, but escapes such as %2F stay as they are. A login address
    // stands for the path it leads on to, unless that is no path from the root; if it leads to the
    // map itself, there is nothing to open. With a slash after it, login is a path like any other.
    const QList<std::pair<QString, std::optional<QString>>> cases{
        {"/town/agents/1?a=b#c", "/town/agents/1"},
        {"/local/terminal/m1%2F7", "/local/terminal/m1%2F7"},
        {"/embed/map/", {}},
        {"", {}},
        {"/", "/"},
        {"/login?next=/town/agents/1", "/town/agents/1"},
        {"/login?next=/embed/map/", {}},
        {"/login?next=elsewhere", "/login"},
        {"/login/?next=/town", "/login/"},
    };
    for (const auto& [path, wanted] : cases)
        EXPECT_EQ(MapPage::target(site.url().toString() + path), wanted) << path;
    EXPECT_FALSE(MapPage::target(QUrl("https://example.com/town")));
}

TEST_F(MapBridge, ScenesArriveOnceAndRequestsComeBack)
{
    StandInBrowser browser;
    serve(2);
    start();
    ASSERT_TRUE(readyAfter(1));
    // Loading a page that is ready must leave it alone; a fresh one would have lost the scenes it
    // was sent.
    page->load();
    for (const char* scene : {R"({"name":"first"})", R"({"name":"second"})", R"({"name":"second"})"})
        page->setScene(scene);
    // The first scene of the loop is the one set at the start and the last repeats the one before
    // it, so only two are sent.
    EXPECT_EQ(shown().value("scenes.map(scene => scene.name).join()"), "first,second");

    // The first three messages are malformed: a number given as text, a bare word, an address that
    // is not text. They must be passed over without a reply or a call, while the two good ones
    // after them still work.
    shown().value(R"(post({type: "answer", n: "1", id: "q"}); post("open"); post({type: "open", href: 7});
                     post({type: "open", href: "/local/terminal/t1"}); post({type: "answer", n: 2, id: "q"}))");
    EXPECT_TRUE(shown().comesTrue("JSON.stringify(answers) == '{\"2\":null}'"));
    shown().click("#away");
    EXPECT_EQ(browser.take(), QUrl("https://example.com/"));
    shown().click("#agent");
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }));
    EXPECT_TRUE(page->ready());

    // The site moving to another path by itself, without a request, counts as opening that path,
    // and the map is then loaded anew.
    shown().value("history.pushState({}, '', '/town/goals/1')");
    EXPECT_TRUE(readyAfter(2));
    EXPECT_THAT(opened, ElementsAre("/local/terminal/t1", "/town/agents/1", "/town/goals/1"));
}

TEST_F(MapBridge, ThePageStaysLightInADarkApplication)
{
    Theme::setDark(true);
    serve(1);
    start();
    ASSERT_TRUE(readyAfter(1));
    EXPECT_EQ(shown().value("matchMedia('(prefers-color-scheme: light)').matches"), true);
    Theme::setDark(false);
}

TEST_F(MapBridge, ItComesBackAfterALaterFailureAndAfterALostProcess)
{
    serve(1);
    site.answer("embed/map", 500, mapSitePage);
    site.answer("embed/map", 203, mapSitePage);
    serve(2);
    start();
    ASSERT_TRUE(readyAfter(1));
    // The timeout lets this call return its value before the reload takes the page away.
    shown().value("setTimeout(() => location.reload())");
    // The reload gets 500, the next try 203, which does not count as the map either, and the
    // fourth request gets the page.
    ASSERT_TRUE(readyAfter(4));
    // A pid of 0 would make kill signal the test's own process group.
    ASSERT_GT(page->renderProcessPid(), 0);
    ::kill(static_cast<pid_t>(page->renderProcessPid()), SIGKILL);
    EXPECT_TRUE(readyAfter(5));
    EXPECT_FALSE(page->failed());
}

// A page that had not got ready when its process was lost is loaded again at once, and has not failed.
TEST_F(MapBridge, APageThatIsLostBeforeItIsReadyIsLoadedAgain)
{
    site.answer("embed/map", 200, "<!doctype html><p>Starting");
    serve(1);
    start();
    ASSERT_TRUE(waitUntil([&] { return site.count("embed/map") == 1 && page->renderProcessPid() > 0; }));
    // Waits until the document is there, so that the process that is killed is the one that holds
    // it.
    ASSERT_TRUE(shown().comesTrue("document.body.textContent === 'Starting'"));
    ::kill(static_cast<pid_t>(page->renderProcessPid()), SIGKILL);
    bool failed = false;
    // Failure could show only for a moment between the two loads, so it is looked for on every
    // poll and remembered.
    EXPECT_TRUE(waitUntil([&] {
        failed = failed || page->failed();
        return site.count("embed/map") == 2 && page->ready();
    }));
    EXPECT_FALSE(failed);
}

// The view keeps what it drew last until the next page draws. The next try comes at once, which is as soon as the empty
// page has taken the error page's place.
TEST_F(MapBridge, WhatTheSiteSentInsteadOfTheMapIsNotShownAgain)
{
    // Text this large would leave dark pixels that cannot be missed in the picture below.
    site.answer("embed/map", 503, "<!doctype html><p style='font-size:80px'>No map here");
    // A map that says that it is ready before it has drawn anything, and has nothing to draw.
    site.answer("embed/map", 200, R"(<!doctype html><body><script>
        setTimeout(() => window.webkit.messageHandlers.lumvane.postMessage({type: "ready"}))</script>)");
    start({.retry = 1ms});
    ASSERT_TRUE(waitUntil([&] { return page->failed(); }));
    ASSERT_TRUE(waitUntil([&] { return page->ready(); }));
    const QImage shot = shown().view()->grab().toImage();
    // Counts through the pixels row by row: with a width of 800, i = 1605 is x = 5, y = 2.
    const bool inked = std::ranges::any_of(std::views::iota(0, shot.width() * shot.height()), [&](int i) {
        return qGray(shot.pixel(i % shot.width(), i / shot.width())) < 100;
    });
    EXPECT_FALSE(inked);
}

// Out of sight the engine draws nothing, and the page waits for its first frame to say that it is ready: only the time
// in sight counts towards giving it up.
TEST_F(MapBridge, APageIsGivenUpOnlyForTheTimeThatItIsSeen)
{
    site.answer("embed/map", 200, "<!doctype html><p>Nothing here");
    start({.giveUp = 300ms});
    screen.reset();
    // Five times the limit goes by out of sight without a failure.
    EXPECT_FALSE(waitUntil([&] { return page->failed(); }, 1500ms));
    screen.emplace(page->makePlace());
    EXPECT_TRUE(waitUntil([&] { return page->failed(); }));
}

TEST_F(MapBridge, APageLoadedOutOfSightGetsReadyOnceItIsSeen)
{
    serve(1);
    start();
    screen.reset();
    ASSERT_TRUE(waitUntil([&] { return site.count("embed/map") == 1 && !page->isLoading(); }));
    screen.emplace(page->makePlace());
    // Still one request: being seen is enough, and nothing is loaded again.
    EXPECT_TRUE(readyAfter(1));
}

TEST_F(MapBridge, APageThatNeverGetsReadyIsGivenUpOn)
{
    site.answer("embed/map", 200, "<!doctype html><p>Nothing here");
    start({.giveUp = 500ms});
    EXPECT_FALSE(page->failed());
    EXPECT_TRUE(waitUntil([&] { return page->failed(); }));
}

} // namespace
} // namespace lumvane::test
