/*
 * Drives the application's real window through first setup, the command palette, search, page
 * shortcuts, restarts, opening projects and the View menu. Input goes in through the window as
 * keys, typed text and clicks, and results are read both from the texts on screen and from the
 * window's model. Much of what a key starts finishes later, so the tests wait for a condition
 * before they check what depends on it. Where a later line dereferences the awaited value, the
 * wait is an ASSERT, which ends the test instead of reading an empty optional. Several tests fill
 * the model with a SampleWorld first, whose sessions and folders supply the names they look for.
 */
#include "e2e/RealWindow.h"

#include "app/roles/Navigation.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Settings.h"
#include "core/cloud/CloudStore.h"
#include "support/StandInBackend.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/kit/Theme.h"
#include "ui/shell/Route.h"

namespace lumvane::test {
namespace {

TEST(Shell, InstallsTheRuntimeWithoutANetwork)
{
    RealWindow window({.runtimeInstalled = false});
    ASSERT_TRUE(window.comesToShow("Install the Lumvane Runtime"));
    window.saveScreenshots("runtime-setup");

    // The click only begins the installation. The new shell below needs a runtime in the ready
    // phase, so a failure here has to end the test.
    window.click("Install");
    ASSERT_TRUE(waitUntil([&] { return window.model().runtime().phase() == RuntimeStore::Phase::ready; }));
    EXPECT_TRUE(window.comesToHide("Install the Lumvane Runtime"));

    window.press(Command::newShell);
    EXPECT_TRUE(waitUntil([&] { return window.model().navigation().selectedTerminal().has_value(); }));
}

TEST(Shell, ThePaletteGoesToASessionAndTheMenuRenamesIt)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);

    window.press(Command::goTo);
    ASSERT_TRUE(window.comesToShow("storefront · Needs approval"));
    window.saveScreenshots("palette");
    // The letters are upper case and lack the E of "checkout", so the palette has to ignore case
    // and allow for skipped letters to find "Fix the checkout total".
    window.type("CHKOUT");
    window.press("Return");
    ASSERT_EQ(model.navigation().selection(), Selection::terminal(world.needsApproval));
    EXPECT_FALSE(model.navigation().showPalette.value());

    window.openMenu("Session");
    window.choose("Rename Session…");
    ASSERT_TRUE(window.comesToShow("Rename session"));
    window.type("Totals & tax");
    window.saveScreenshots("rename");
    window.press("Return");
    // The whole title is compared, so the typed text must have replaced the old title and not been
    // added to it.
    EXPECT_EQ(model.tools().title(*model.navigation().selectedTerminal()), "Totals & tax");
    EXPECT_EQ(model.navigation().renaming.value(), std::nullopt);
}

TEST(Shell, SearchResumesOneOf500PastSessions)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    // Numbers run from 0 to 499. "module 43" therefore stands in eleven of these titles: 43 itself
    // and 430 to 439.
    for (int number = 0; number < 500; ++number) {
        SampleWorld::writeConversation(QString("past-%1").arg(number), QString("Tidy module %1 up").arg(number),
                                       world.billing, 200 + number);
    }
    // The conversations were written as files, so the store reads them in before the search opens.
    await(model.tools().refreshSessions());

    window.press(Command::search);
    ASSERT_TRUE(window.comesToShow("Recent"));
    window.saveScreenshots("search");
    window.type("module 43");
    // Hovering moves the choice to 432, and Down goes on from there to the next row. Return
    // therefore resumes past-433, and a Down that counted from the top of the list would resume
    // another session.
    window.hover("Tidy module 432 up");
    window.press("Down Return");

    ASSERT_TRUE(waitUntil([&] { return model.navigation().selectedTerminal().has_value(); }));
    // Joined with spaces, the option and its value can be matched as one piece, which also shows
    // that they stand next to each other.
    EXPECT_THAT(model.navigation().selectedTerminal()->argv->join(u' ').toStdString(),
                testing::HasSubstr("--resume past-433"));
    EXPECT_EQ(model.navigation().selectedTerminal()->cwd, world.billing);
}

TEST(Shell, ThePaletteAndTheKeysReachEveryPage)
{
    // Declared before the window, the backend is destroyed after it and so is there for as long as
    // the application may call it.
    const StandInBackend backend;
    backend.use();
    const RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    await(model.cloud().signIn(StandInBackend::email, StandInBackend::password));
    // A page names the window, and the program, as it appears.
    const auto expectPage = [&](PageID page, const QString& title) {
        // The title is what tells that the page has arrived, so it is waited for and the route is
        // then read once. Both are EXPECTs: a page that fails is named, and the loop goes on to
        // the others.
        EXPECT_TRUE(waitUntil([&] { return withoutIsolates(window.window()->windowTitle()) == title + " — Lumvane"; }))
            << qPrintable(title) << " is " << qPrintable(window.window()->windowTitle());
        EXPECT_EQ(Route::current(model).page, page) << qPrintable(title);
    };

    // Neighbouring rows have different titles, and so do the last row here and the first of the
    // entries below. From the second row on, a title left over from the page before can't pass for
    // the new one.
    const std::tuple<Command, PageID, const char*> keys[]{
        {Command::map, PageID::map, "Map"},
        {Command::oneSession, PageID::home, "Home"},
        {Command::allSessions, PageID::grid, "All sessions"},
        {Command::orgChart, PageID::org, "Org chart"},
        {Command::chat, PageID::chat, "Personal workspace"},
        {Command::relays, PageID::relays, "Relays"},
        {Command::skills, PageID::skills, "Skills"},
        {Command::worktrees, PageID::worktrees, "Worktrees"},
        {Command::codingTools, PageID::tools, "Coding tools"},
        {Command::usage, PageID::usage, "Usage"},
        {Command::newSession, PageID::newSession, "New session"},
    };
    for (const auto& [key, page, title] : keys) {
        window.press(key);
        expectPage(page, title);
    }

    const std::tuple<const char*, PageID, const char*> entries[]{
        {"show the map", PageID::map, "Map"},
        {"show all", PageID::grid, "All sessions"},
        {"show the org", PageID::org, "Org chart"},
        {"show the chat", PageID::chat, "Personal workspace"},
        {"show relays", PageID::relays, "Relays"},
        {"show skills", PageID::skills, "Skills"},
        {"new session", PageID::newSession, "New session"},
        {"juniper", PageID::agent, "Juniper"},
        {"studio", PageID::computer, "studio"},
        {"migrate the image", PageID::claudeSession, "Migrate the image cache"},
        {"add search filters", PageID::terminal, "Add search filters"},
    };
    for (const auto& [typed, page, title] : entries) {
        window.press(Command::goTo);
        // The palette's field is looked up before typing, so that the words go into it and not to
        // the page beneath.
        window.get("Go to a session, or do something");
        window.type(typed);
        // The letters of "chat" are in "org chart" too, which comes first.
        window.press(page == PageID::chat ? "Down Return" : "Return");
        expectPage(page, title);
    }
    // Signing out is awaited while the window and the backend both still exist.
    await(model.cloud().signOut());
}

TEST(Shell, ARestartShowsTheSameLiveAgentsInTheSameWindow)
{
    RealWindow window;
    const SampleWorld world(window.model());
    // Asks the window for its model at each call, so that after the restart it reads the model of
    // that moment and no reference from before is used.
    const auto live = [&] {
        const auto agents = Lists::filtered(window.model().runtime().terminals().values(), &RuntimeTerminal::live);
        return Lists::mapped(agents, &RuntimeTerminal::address);
    };
    const QStringList before = live();
    window.saveScreenshots("window");
    window.resize(900, 560);
    window.saveScreenshots("window-narrow");

    window.restart();
    // The lists are compared in order, so the same agents in another order would not pass.
    EXPECT_TRUE(waitUntil([&] { return live() == before; }));
    EXPECT_EQ(window.window()->size(), QSize(900, 560));
    window.press(Command::goTo);
    EXPECT_TRUE(window.comesToShow("storefront · Needs approval"));
}

TEST(Shell, OpensSeveralProjectsAtOnce)
{
    const RealWindow window;
    const QString api = makeRepository("api");
    const QString site = makeRepository("site");

    window.press(Command::openProject);
    ASSERT_TRUE(window.comesToShow("Open"));
    // Quotes around each name make the dialog read two folders. Without them the line would be one
    // name with a space in it.
    window.type("\"api\" \"site\"");
    window.saveScreenshots("open-project");
    window.click("Open");
    EXPECT_TRUE(waitUntil([&] { return window.model().tools().projects().size() == 2; }));
    // The order in which the two projects are listed is left open.
    EXPECT_THAT(window.model().tools().projects(), testing::UnorderedElementsAre(api, site));
}

TEST(Shell, TheViewMenuSetsAppearanceAndTextSize)
{
    const RealWindow window;
    for (const QString choice : {"Dark", "Match System"}) {
        window.openMenu("View");
        window.choose("Appearance");
        window.choose(choice);
        // "Match System" comes second and has to undo "Dark", which works as a check only because
        // the desktop under test isn't dark.
        EXPECT_EQ(Theme::isDark(), choice == "Dark");
    }

    // Size before, key, size after. A step is one point, so 13.5 becomes 14.5. The range is 9 to
    // 28: 40 lies above it and comes down to 28 even on "bigger", and 9 stays 9 on "smaller".
    // Actual size gives 13 from wherever it starts.
    const std::tuple<double, Command, double> cases[]{{13.5, Command::biggerText, 14.5},
                                                      {40, Command::biggerText, 28},
                                                      {9, Command::smallerText, 9},
                                                      {20, Command::actualSize, 13}};
    for (const auto& [before, key, after] : cases) {
        // Written straight to the settings, so that a case doesn't depend on the one before it and
        // can start outside the range that the keys keep to.
        settings().terminalFontSize.setValue(before);
        window.press(key);
        EXPECT_EQ(settings().terminalFontSize(), after);
    }
}

} // namespace
} // namespace lumvane::test
