#include "e2e/RealWindow.h"

#include "app/ToolsStore.h"
#include "base/Lists.h"
#include "base/Settings.h"
#include "support/app/SampleWorld.h"
#include "ui/kit/Theme.h"
#include "ui/shell/Pages.h"

namespace lumvane::test {
namespace {

TEST(Shell, InstallsTheRuntimeWithoutANetwork)
{
    RealWindow window({.runtimeInstalled = false});
    ASSERT_TRUE(window.comesToShow("Install the Lumvane Runtime"));
    window.saveScreenshots("runtime-setup");

    window.click("Install");
    ASSERT_TRUE(waitUntil([&] { return window.model().runtime().phase() == RuntimeStore::Phase::ready; }));
    EXPECT_TRUE(window.comesToHide("Install the Lumvane Runtime"));

    window.press(Command::newShell);
    EXPECT_TRUE(waitUntil([&] { return window.model().selectedTerminal().has_value(); }));
}

TEST(Shell, ThePaletteGoesToASessionAndTheMenuRenamesIt)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);

    window.press(Command::goTo);
    ASSERT_TRUE(window.comesToShow("storefront · Needs approval"));
    window.saveScreenshots("palette");
    window.type("CHKOUT");
    window.press("Return");
    ASSERT_EQ(model.selection(), Selection::terminal(world.needsApproval));
    EXPECT_FALSE(model.showPalette.value());

    window.openMenu("Session");
    window.choose("Rename Session…");
    ASSERT_TRUE(window.comesToShow("Rename session"));
    window.type("Totals & tax");
    window.saveScreenshots("rename");
    window.press("Return");
    EXPECT_EQ(model.tools().title(*model.selectedTerminal()), "Totals & tax");
    EXPECT_EQ(model.renaming.value(), std::nullopt);
}

TEST(Shell, SearchResumesOneOf500PastSessions)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    for (int number = 0; number < 500; ++number) {
        SampleWorld::writeConversation(QString("past-%1").arg(number), QString("Tidy module %1 up").arg(number),
                                       world.billing, 200 + number);
    }
    await(model.tools().refreshSessions());

    window.press(Command::search);
    ASSERT_TRUE(window.comesToShow("Recent"));
    window.saveScreenshots("search");
    window.type("module 43");
    window.hover("Tidy module 432 up");
    window.press("Down Return");

    ASSERT_TRUE(waitUntil([&] { return model.selectedTerminal().has_value(); }));
    EXPECT_THAT(model.selectedTerminal()->argv->join(u' ').toStdString(), testing::HasSubstr("--resume past-433"));
    EXPECT_EQ(model.selectedTerminal()->cwd, world.billing);
}

TEST(Shell, ThePaletteAndTheKeysReachThePages)
{
    const RealWindow window;
    const auto shown = [&] { return Route::current(window.model()).page; };

    const std::pair<const char*, PageID> entries[]{{"new session", PageID::newSession},
                                                   {"show the map", PageID::map},
                                                   {"show all", PageID::grid},
                                                   {"show relays", PageID::relays},
                                                   {"show skills", PageID::skills}};
    for (const auto& [typed, page] : entries) {
        window.press(Command::goTo);
        ASSERT_TRUE(window.comesToShow("Next session that needs you"));
        window.type(typed);
        window.press(Pages::offers(page) ? "Return" : "Escape");
        EXPECT_EQ(shown() == page, Pages::offers(page)) << typed;
    }

    const std::pair<Command, PageID> keys[]{{Command::map, PageID::map},
                                            {Command::allSessions, PageID::grid},
                                            {Command::orgChart, PageID::org},
                                            {Command::chat, PageID::chat},
                                            {Command::relays, PageID::relays},
                                            {Command::skills, PageID::skills},
                                            {Command::usage, PageID::usage},
                                            {Command::codingTools, PageID::tools},
                                            {Command::worktrees, PageID::worktrees}};
    for (const auto& [key, page] : keys) {
        window.press(key);
        EXPECT_EQ(shown() == page, Pages::offers(page)) << Shortcuts::hint(key);
    }
}

TEST(Shell, ARestartShowsTheSameLiveAgentsInTheSameWindow)
{
    RealWindow window;
    const SampleWorld world(window.model());
    const auto live = [&] {
        const auto agents = Lists::filtered(window.model().runtime().terminals().values(), &RuntimeTerminal::live);
        return Lists::mapped(agents, &RuntimeTerminal::address);
    };
    const QStringList before = live();
    window.saveScreenshots("window");
    window.resize(900, 560);
    window.saveScreenshots("window-narrow");

    window.restart();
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
    window.type("\"api\" \"site\"");
    window.saveScreenshots("open-project");
    window.click("Open");
    EXPECT_TRUE(waitUntil([&] { return window.model().tools().projects().size() == 2; }));
    EXPECT_THAT(window.model().tools().projects(), testing::UnorderedElementsAre(api, site));
}

TEST(Shell, TheViewMenuSetsAppearanceAndTextSize)
{
    const RealWindow window;
    for (const QString choice : {"Dark", "Match System"}) {
        window.openMenu("View");
        window.choose("Appearance");
        window.choose(choice);
        EXPECT_EQ(Theme::isDark(), choice == "Dark");
    }

    const std::tuple<double, Command, double> cases[]{{13.5, Command::biggerText, 14.5},
                                                      {40, Command::biggerText, 28},
                                                      {9, Command::smallerText, 9},
                                                      {20, Command::actualSize, 13}};
    for (const auto& [before, key, after] : cases) {
        settings().terminalFontSize.setValue(before);
        window.press(key);
        EXPECT_EQ(settings().terminalFontSize(), after);
    }
}

} // namespace
} // namespace lumvane::test
