/*
 * Drives the browser column of a session page through a real web engine and a local site. A
 * BrowserStore holds the address, the loading state, the failure and the pick; the column shows
 * it, and a finished note leaves through the callback given to the column. The fixture opens the
 * column first, and its tests then type, click and wait, because pages load in other processes.
 * The last test does without the fixture, since it needs an engine that refuses to start.
 */
#include "app/pages/BrowserStore.h"
#include "base/Dates.h"
#include "base/Files.h"
#include "base/LumvaneHome.h"
#include "base/Settings.h"
#include "support/ui/LoopbackSite.h"
#include "support/ui/Screen.h"
#include "support/ui/ShownPage.h"
#include "ui/browser/BrowserButton.h"
#include "ui/browser/BrowserColumn.h"
#include "ui/browser/BrowserPage.h"
#include "ui/browser/BrowserPanel.h"
#include "ui/kit/Kit.h"
#include "ui/web/WebEngine.h"

#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QWebEngineView>

#include <csignal>
#include <unistd.h>

namespace lumvane::test {
namespace {

// The tests find the two fields by these texts, so they have to match what the column shows.
constexpr char addressField[] = "Address, or a port such as 3000";
constexpr char noteField[] = "What should change here?";

// The members are in the order of their need: the screen is built from a page that uses the store
// and the notes, so it comes after them and is destroyed before them.
class Browser : public testing::Test {
protected:
    Browser()
    {
        // Each part of the page serves a check of picking or of links: equal list items, three
        // classes, deep nesting, a text of 500 characters, an id with a colon, a password, and
        // links to a new window and to mail.
        site.pages["/"] = R"(<title>Shop</title>
            <ul class="a b c"><li>One<li>Two<li>Three</ul>
            <main><div><div><div><div><p>)"
            + QByteArray(500, 'x') + R"(</p></div></div></div></div></main>
            <form id="buy:now"><input name=id type=password value=secret></form>
            <a id=blank href=/next target=_blank>Next</a> <a id=mail href="mailto:a@b.test">Mail</a>)";
        site.pages["/next"] = "<title>Next</title><h1>Next</h1><script>onbeforeunload = () => 'stay'</script>";
        screen.click("Browser");
    }

    Page& sessionPage()
    {
        return make<Page>()
            .actions({make<BrowserButton>(store)})
            .side(make<BrowserColumn>(store, [this](const PageNote& note) { notes << note; }));
    }

    void visit(const QString& typed)
    {
        store.address = QString();
        screen.type(addressField, typed);
        screen.press(Qt::Key_Return);
    }

    // The title is there before the page has finished loading, so the store is waited for as well.
    bool arrivesAt(const QString& title)
    {
        return page.comesTrue("document.title == '" + title + "'")
            && waitUntil([this] { return !store.loading && !store.isBlank(); });
    }

    // Waits for a pick that differs from the one before, so picking the same element twice in a
    // row would fail here.
    BrowserStore::Picked pick(const QString& selector)
    {
        const auto before = store.picked();
        page.click(selector);
        EXPECT_TRUE(waitUntil([&] { return store.picked() != before; })) << selector;
        return store.picked().value_or(BrowserStore::Picked());
    }

    LoopbackSite site;
    BrowserStore store;
    QList<PageNote> notes;
    Screen screen{sessionPage(), {1000, 640}};
    ShownPage page{screen.window()};
};

TEST_F(Browser, AnnotateGivesItsTitleToTheAddressInANarrowColumnAndABlankPageIsThePage)
{
    // Annotate shows its title where the address keeps room for a local address beside it, and only its glyph
    // where it doesn't.
    for (const auto& [width, titled] : {std::pair{560, true}, std::pair{320, false}}) {
        const Screen shown(new BrowserPanel(store, [](const PageNote&) { }), {width, 400});
        const QWidget* annotate = shown.get("Annotate");
        const auto* address = qobject_cast<QLineEdit*>(shown.get("Address, or a port such as 3000"));
        // A button with only its glyph is about as wide as it is high; 20 points more mean that
        // the title is shown.
        EXPECT_TRUE(waitUntil([&] { return (annotate->width() > annotate->height() + 20) == titled; })) << width;
        EXPECT_GT(address->width(), address->fontMetrics().horizontalAdvance("localhost:3000") + 16) << width;
    }
    const Screen narrow(new BrowserPanel(store, [](const PageNote&) { }), {320, 400});
    // QRect::right is the last column inside the rectangle, so one more has to come off to get the
    // gap of 6.
    EXPECT_EQ(narrow.get("Forward")->x() - narrow.get("Back")->geometry().right() - 1, 6);

    // Before anything has loaded, the page itself lies under the bar.
    ASSERT_TRUE(store.isBlank());
    auto* view = narrow.window()->findChild<QWebEngineView*>();
    ASSERT_TRUE(view);
    const QPoint middle = view->mapTo(narrow.window(), view->rect().center());
    const QWidget* shown = narrow.window()->childAt(middle);
    // childAt gives the innermost widget, which may be one that the web view has put inside
    // itself. An overlay of the column's own would be neither.
    EXPECT_TRUE(shown == view || view->isAncestorOf(shown)) << shown->metaObject()->className();
}

TEST_F(Browser, TheColumnLeavesThePageItsShareAndItsHandleLiesAcrossTheDivider)
{
    ASSERT_EQ(settings().browserWidth(), 560);
    // The wish of 560 is too much for both pages, and each gives the panel 60 percent of its
    // width: 420 of 700 and 300 of 500.
    for (const auto& [pageWidth, panelWidth] : {std::pair{700, 420}, std::pair{500, 300}}) {
        const Screen shown(sessionPage(), {pageWidth, 640});
        const QWidget* panel = Widgets::descendants<BrowserPanel>(shown.window()).value(0);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->width(), panelWidth) << pageWidth;
        if (pageWidth != 700)
            continue;
        // The content keeps 279 points beside the divider.
        const int divider = panel->mapTo(shown.window(), QPoint()).x() - 1;
        EXPECT_EQ(divider, 279);
        QList<QWidget*> handles = Widgets::descendants<QWidget>(shown.window());
        // The handle has no text to find it by, so it is told by its cursor.
        handles.removeIf([](const QWidget* each) { return each->cursor().shape() != Qt::SplitHCursor; });
        ASSERT_EQ(handles.size(), 1);
        const QRect handle(handles[0]->mapTo(shown.window(), QPoint()), handles[0]->size());
        EXPECT_EQ(handle.width(), 9);
        // It is 9 wide and starts at 275, so its middle column lies on the divider at 279 and it
        // can be caught from both sides.
        EXPECT_EQ(handle.left() + 4, divider);
    }
}

TEST_F(Browser, KeepsToTheWebAndToOnePageWithItsHistory)
{
    visit(site.port());
    ASSERT_TRUE(arrivesAt("Shop"));
    EXPECT_TRUE(screen.shows(site.address("/")));

    // The mail link comes first: it must neither leave the page nor count as a failure. The link
    // to a new window then opens in this same page.
    page.click("#mail");
    page.click("#blank");
    ASSERT_TRUE(arrivesAt("Next"));
    EXPECT_FALSE(store.failure.value());

    // The mark lives only as long as the document, so finding it again proves that closing the
    // column hid the page and didn't reload it.
    page.value("window.kept = true");
    screen.click("Close browser");
    EXPECT_FALSE(screen.find(addressField));
    screen.click("Browser");
    EXPECT_TRUE(page.value("window.kept").toBool());

    page.click("h1"); // only a page that was used asks before it is left
    screen.click("Back");
    // The page asks to stay through onbeforeunload, and Back gets away from it all the same.
    ASSERT_TRUE(arrivesAt("Shop"));
    EXPECT_TRUE(store.canGoForward);
}

TEST_F(Browser, LeavesAPageBeThatFailsAfterItShowedOrWhoseRendererEnds)
{
    site.pages["/cut"] = "<title>Cut</title><h1>Half of it</h1>";
    site.cut.insert("/cut");
    visit(site.address("/cut"));
    // The title has to arrive before the answer is broken off; otherwise nothing would have been
    // shown and the failure would be a real one.
    ASSERT_TRUE(page.comesTrue("document.title == 'Cut'"));
    site.endCut();
    ASSERT_TRUE(waitUntil([this] { return !store.loading && !store.isBlank(); }));
    EXPECT_FALSE(store.failure.value());

    bool ended = false;
    QWebEnginePage& shown = BrowserPage::of(store);
    // The signal is waited for, because the checks below would pass trivially while the renderer
    // still runs.
    QObject::connect(&shown, &QWebEnginePage::renderProcessTerminated, [&] { ended = true; });
    ::kill(pid_t(shown.renderProcessPid()), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_FALSE(store.failure.value());
    EXPECT_FALSE(store.isBlank());
}

TEST_F(Browser, SaysWhyNothingLoadedAndTriesTheTypedAddressAgain)
{
    visit("no such thing");
    EXPECT_TRUE(screen.shows("Enter a web address, or a port on this computer such as 3000."));

    // The temporary site ends with this statement, which leaves a port that was just valid and
    // that nobody answers on.
    const QString closedPort = LoopbackSite().port();
    visit(closedPort);
    EXPECT_TRUE(waitUntil([&] { return screen.shows("Could not connect to the server."); }));
    saveScreenshots(screen.window(), "browser-failed");
    // A port that the engine keeps closed, as X's, is told as a sentence too.
    visit("6000");
    EXPECT_TRUE(waitUntil([&] { return screen.shows("The browser doesn't open pages on this port."); }));

    store.address = site.address("/missing");
    // Reload goes to the address as it stands now, not to the one that failed.
    screen.click("Reload");
    // The body can still be null while the page loads. An answer that says that nothing is there
    // is a page like any other and no failure.
    EXPECT_TRUE(page.comesTrue("document.body?.innerText == 'Nothing here.'"));
    EXPECT_TRUE(waitUntil([&] { return !store.loading && !store.isBlank(); }));
    EXPECT_FALSE(store.failure.value());
}

TEST_F(Browser, PicksWhatTheUserClicksAndNothingThatTheSiteFakes)
{
    // Annotate is turned on before the page loads, so it has to reach pages that come later.
    screen.click("Annotate");
    visit(site.port());
    ASSERT_TRUE(arrivesAt("Shop"));
    // The page's own scripts must see nothing of the channel that picks come through, or they
    // could use it themselves.
    EXPECT_EQ(page.value("[typeof qt, typeof lumvanePost, typeof lumvaneAnnotate].join()"),
              "undefined,undefined,undefined");
    // A click made by a script and a made-up message are the two ways in which a page could try to
    // pick for the user.
    page.value(R"(document.querySelector("li").click();
                  dispatchEvent(new CustomEvent("lumvane-message", { detail: '{"element":"forged"}' })))");

    using Picked = BrowserStore::Picked;
    // The path names at most two of the three classes, and the position only where siblings of the
    // same kind need it.
    EXPECT_EQ(pick("li + li"), (Picked{site.address("/"), "body > ul.a.b > li:nth-of-type(2)", "Two"}));
    // The path stops after five steps, short of main and body, and the text is cut to 400 of its
    // 500 characters.
    EXPECT_EQ(pick("p"), (Picked{site.address("/"), "div > div > div > div > p", QString(400, u'x')}));
    // An id starts the path, since nothing above it is needed, and its colon is escaped to keep
    // the selector valid. The value of the password field stays out of the text.
    EXPECT_EQ(pick("input"), (Picked{site.address("/"), "#buy\\:now > input", ""}));

    visit(site.address("/next"));
    ASSERT_TRUE(arrivesAt("Next"));
    // A new page drops the pick. Waiting for that also gives the next pick an empty state to
    // differ from.
    ASSERT_TRUE(waitUntil([&] { return !store.picked(); }));
    EXPECT_EQ(pick("h1").element, "body > h1");
}

TEST_F(Browser, TurnsAPickAndItsNoteIntoAPromptWithAScreenshot)
{
    const QString folder = LumvaneHome::path("annotations");
    // Both files are made eight days old. By the end the old picture is gone, while the text file
    // of the same age is left alone.
    for (const QString name : {"/old.png", "/old.txt"}) {
        Files::write(folder + name, "x");
        QFile file(folder + name);
        // QFile sets a file's time only while the file is open.
        file.open(QIODevice::ReadOnly);
        file.setFileTime(Dates::now().addDays(-8), QFileDevice::FileModificationTime);
    }
    visit(site.port());
    ASSERT_TRUE(arrivesAt("Shop"));
    screen.click("Annotate");

    pick("li");
    // A note of nothing but spaces can't be added.
    screen.type(noteField, "  ");
    EXPECT_FALSE(screen.get("Add to chat")->isEnabled());
    screen.type(noteField, "Bolder");
    screen.click("Cancel");
    // Cancel drops the pick but not the mode, so the hint for the next click is back.
    EXPECT_TRUE(screen.shows("Click part of the page to write a note about it."));

    pick("#mail");
    screen.click("Add to chat");
    ASSERT_TRUE(waitUntil([&] { return !notes.isEmpty(); }));
    EXPECT_EQ(notes[0].text({}), "Bolder\n- Page: " + site.address("/") + "\n- Element: #mail (\"Mail\")");
    // The note holds the picture's whole path, and the folder lists bare names.
    EXPECT_THAT(Files::list(folder), testing::ElementsAre(notes[0].picture.value_or("").section('/', -1), "old.txt"));
    EXPECT_TRUE(store.annotating());
    EXPECT_FALSE(store.picked());
}

// A note goes to its page once its snapshot is saved, also when the column was closed in the meantime.
TEST_F(Browser, ANoteArrivesAlsoWhenTheColumnClosesBeforeItsSnapshotIsSaved)
{
    visit(site.port());
    ASSERT_TRUE(arrivesAt("Shop"));
    screen.click("Annotate");
    pick("li");
    screen.type(noteField, "Bolder");
    // The column is closed in the very next statement, with no wait between, so that the snapshot
    // is still under way when its panel goes.
    QTest::keyClick(screen.get(noteField), Qt::Key_Return);
    store.shown = false;
    ASSERT_TRUE(waitUntil([&] { return !notes.isEmpty(); }));
    EXPECT_TRUE(notes[0].text({}).startsWith("Bolder\n"));
    // The panel is gone by now, so the note can't have depended on it.
    EXPECT_TRUE(Widgets::descendants<BrowserPanel>(screen.window()).isEmpty());
}

} // namespace
} // namespace lumvane::test

namespace lumvane::test {
namespace {

// Where the engine is refused, the column says why, and of its controls only closing works.
TEST(BrowserRefused, SaysWhyAndOffersOnlyToClose)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "The engine is refused only to root.";
    const QByteArray turnedOff = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // Chromium refuses to run as root with its sandbox on. The variable that turns the sandbox off
    // is taken away for this test and put back at its end, as later tests in the process need the
    // engine.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const auto restore = qScopeGuard([&] { qputenv("QTWEBENGINE_DISABLE_SANDBOX", turnedOff); });
    BrowserStore store;
    // With an address in place, go and reload below have something that they could try to load.
    store.address = QString("3000");
    const Screen screen(
        make<Page>().actions({make<BrowserButton>(store)}).side(make<BrowserColumn>(store, [](const PageNote&) { })),
        {1000, 640});
    screen.click("Browser");
    const QString reason = WebEngine::unavailable().value_or("");
    ASSERT_TRUE(waitUntil([&] { return screen.shows(reason); }));
    for (const char* control : {addressField, "Back", "Forward", "Reload", "Annotate"})
        EXPECT_FALSE(screen.get(control)->isEnabled()) << control;
    EXPECT_TRUE(screen.get("Close browser")->isEnabled());
    // The disabled controls can't reach these calls, so they are made directly. They must return
    // without an engine and leave the column able to close.
    store.go();
    store.reload();
    store.annotate(true);
    screen.click("Close browser");
    EXPECT_FALSE(store.shown);
}

} // namespace
} // namespace lumvane::test
