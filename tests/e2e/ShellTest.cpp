#include "e2e/RealWindow.h"

#include "app/ToolsStore.h"
#include "base/Settings.h"
#include "support/app/SampleWorld.h"
#include "ui/kit/Theme.h"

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
