/*
 * Works the sidebar with the mouse: pinning, folding and filtering rows, using their menus,
 * opening a project and starting a shell on another machine. A row is found by its text, a right
 * click opens its menu, and the outcome is read from the window or from the model's navigation.
 * Sessions are also started through the model while the window is open, to see that the sidebar
 * follows. Menus and file dialogs are windows of their own, so some tests wait for them to open
 * before they go on.
 */
#include "e2e/RealWindow.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Files.h"
#include "support/LoopbackSshd.h"
#include "support/app/SampleWorld.h"
#include "ui/sidebar/MachineSection.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

namespace lumvane::test {
namespace {

TEST(Sidebar, FoldsPinsAndTheRecentWindowSurviveARestart)
{
    RealWindow window;
    const SampleWorld world(window.model());
    window.resize(1200, 950);

    window.click("Fix the checkout total", Qt::RightButton);
    window.choose("Pin to Sidebar");
    window.click("billing-api", Qt::RightButton);
    window.choose("Pin to Sidebar");
    window.click("Add search filters");
    window.saveScreenshots("sidebar");
    // Folding turns the button's name from "Collapse storefront" into "Expand storefront", which
    // is what tells after the restart that the fold was kept.
    window.click("Collapse storefront");
    window.click("Tools");
    window.click("All");
    window.choose("Active in the last day");

    window.restart();
    // These waits also give the new window time to fill. The check below that "Coding tools" is
    // absent would otherwise pass on a sidebar that has nothing in it yet. "1d" is the short form
    // of the "Active in the last day" choice.
    for (const char* text :
         {"Pinned", "Fix the checkout total", "~/code/billing-api", "1d", "Review the invoice export"})
        EXPECT_TRUE(window.comesToShow(text));
    EXPECT_NE(window.get("Expand storefront"), nullptr);
    EXPECT_FALSE(window.shows("Coding tools"));
    window.saveScreenshots("sidebar-folded");
}

TEST(Sidebar, ARowsMenuStaysOpenWhileItsListChanges)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    window.click("Add search filters", Qt::RightButton);
    ASSERT_TRUE(waitUntil(QApplication::activePopupWidget));
    // A QPointer turns null if the menu is deleted, so a list that rebuilds its rows and takes the
    // menu along fails the check below instead of leaving a dangling pointer.
    const QPointer<QWidget> menu = QApplication::activePopupWidget();

    // Two new sessions, then a fresh read of the screens, the local sessions and the past ones,
    // change the list in several ways while the menu is open.
    await(model.runtime().start({.argv = {"claude"}, .task = "Arrive above it", .cwd = world.storefront}));
    await(model.runtime().start({.name = "reorders", .cwd = world.billing}));
    await(model.runtime().readScreens());
    await(model.local().poll());
    await(model.tools().refreshSessions());
    settle();

    ASSERT_TRUE(menu && menu->isVisible());
    window.choose("Rename…");
    ASSERT_TRUE(model.navigation().renaming.value());
    EXPECT_EQ(model.navigation().renaming.value()->title, "Add search filters");
}

TEST(Sidebar, TheMenuOfAnOutsideSessionActsOnIt)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    // Choosing an item closes the menu, so it is opened anew for each one.
    const auto choose = [&](const QString& item) {
        window.click("Migrate the image cache", Qt::RightButton);
        window.choose(item);
    };

    // The session's process is a child of this program, which has a window.
    choose("Open in e2e_tests");

    choose("Show Changes");
    ASSERT_TRUE(model.navigation().changesIn.value());
    EXPECT_EQ(model.navigation().changesIn.value()->sessionID, world.outsideWorking);
    window.press("Escape");

    choose("Relay…");
    EXPECT_EQ(model.navigation().mode(), Navigation::Mode::relays);
    EXPECT_EQ(model.actions().notice.value(), std::nullopt);
    window.saveScreenshots("relay-from-menu");
}

TEST(Sidebar, AProjectIsOpenedAndItsPickerLeadsToAMissingCommandLine)
{
    // Antigravity's folder is there but no program for it is set up here, so the picker offers to
    // install it. Both this and the scripted claude are in place before the window starts.
    Files::makeFolder(inHome(".gemini/antigravity"));
    scriptProgram("claude", "echo '{\"loggedIn\": true}'");
    const RealWindow window;
    makeRepository("shop");

    window.click("Open");
    // Keys go to the active window, so typing has to wait until that is the dialog.
    ASSERT_TRUE(waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeWindow()); }));
    window.type("shop");
    window.press("Return");
    window.click("New session in shop");
    window.get("Claude Code");
    window.hover("Install Antigravity");
    window.saveScreenshots("tool-picker-install");
    window.click("Install Antigravity");
    EXPECT_EQ(window.model().navigation().mode(), Navigation::Mode::tools);
    EXPECT_EQ(window.find("Install Antigravity"), nullptr);
}

TEST(Sidebar, AShellOnAnotherMachineAppearsUnderIt)
{
    const LoopbackSshd sshd;
    // Put in front of the PATH before the application starts, so that it inherits the path and
    // finds the programs of this folder first.
    qputenv("PATH", QByteArray(sshd.binFolder().c_str()) + ':' + qgetenv("PATH"));
    RealWindow window;
    RuntimeStore& runtime = window.model().runtime();
    await(runtime.addMachine(LoopbackSshd::target));
    ASSERT_TRUE(window.comesToShow("faraway"));
    ASSERT_TRUE(window.comesToShow("No sessions on this machine."));

    const QString address = await(runtime.start({.name = "deploy", .machine = "faraway"}));
    // A row named "deploy" could also stand among the local sessions. Its ancestor shows that it
    // is in a machine's section.
    EXPECT_NE(Widgets::ancestor<MachineSection>(window.get("deploy")), nullptr);
    window.click("deploy");
    EXPECT_TRUE(window.model().navigation().shows(Selection::terminal(address)));
    window.saveScreenshots("sidebar-machine");
}

} // namespace
} // namespace lumvane::test
