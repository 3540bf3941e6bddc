/*
 * Drives the page that starts a session as a user would, and checks both what it shows and what it
 * changes in the app model. Each test builds an AppFixture and then a Screen holding a
 * NewSessionView made from that app's model; stored settings are written before both. Clicks and
 * keys go through the screen, while the outcome is read from the model's navigation and runtime.
 * Starts, phases and cloud data arrive later, so the tests wait for them before they check.
 */
#include "ui/start/NewSessionView.h"
#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "ui/shell/Parts.h"

#include "base/Settings.h"
#include "core/cloud/CloudStore.h"
#include "support/PrivateBus.h"
#include "support/StandInBackend.h"
#include "support/app/AppFixture.h"
#include "support/ui/Screen.h"
#include "ui/kit/ScrollArea.h"
#include "ui/kit/TextArea.h"

#include <QScrollBar>

namespace lumvane::test {
namespace {

TEST(NewSessionView, ReadsAStoredCustomToolAndAnUnknownMachineAsTheDefaults)
{
    // The script prints its arguments, so the terminal itself shows which effort the program was
    // started with: "Extra high" arrives as "xhigh".
    scriptProgram("claude", "echo \"$@\"; exec cat");
    settings().newAgentTool.setValue("custom");
    // No machine has this name, so the session must run on this computer, in the folder of the one
    // stored project.
    settings().newSessionMachine.setValue("gone");
    settings().projects.setValue({makeRepository("shop")});
    AppFixture app;
    const Screen screen(make<NewSessionView>(Parts::newSession(app.model)));

    screen.click("Effort");
    Screen::choose("Extra high");
    EXPECT_THAT(screen.texts(), testing::IsSupersetOf({"Claude Code", "Extra high", "~/shop"}));

    // A second Return starts nothing, whether it comes while the start is under way or once it is done and the page
    // is about to be left for the session.
    const QString task = "Describe a task or ask a question";
    screen.type(task, "Be brief");
    screen.press(Qt::Key_Return);
    screen.press(Qt::Key_Return);
    // The task's text disappears once the start is done, which puts the next Return in the second
    // of the two moments.
    ASSERT_TRUE(waitUntil([&] { return !screen.shows("Be brief"); }));
    screen.press(Qt::Key_Return);
    ASSERT_TRUE(app.model.navigation().selectedTerminal().has_value());
    EXPECT_TRUE(app.waitForScreen(app.model.navigation().selectedTerminal()->address, "xhigh"));
    EXPECT_EQ(app.model.navigation().selectedTerminal()->cwd, inHome("shop"));
    EXPECT_EQ(app.model.runtime().agents().size(), 1);
}

// Its menus are lists of commands: the label above them says what is chosen.
TEST(NewSessionView, OffersTheToolsAsPlainCommands)
{
    AppFixture app;
    const Screen screen(make<NewSessionView>(Parts::newSession(app.model)));
    screen.click("Which tool starts");
    EXPECT_THAT(Screen::menuTitles(),
                testing::ElementsAre("Claude Code", "Codex", "Antigravity", "OpenCode", "Vore Code", "Grok Build", "Pi",
                                     "Shell", "More Options…"));
    const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_FALSE(menu->actions().value(0)->isCheckable());
    // Closes the popup, which would otherwise still be open when the screen is torn down.
    screen.press(Qt::Key_Escape);
}

// The controls under the task are quiet: a menu's title is of the regular weight, narrower than a button's.
TEST(NewSessionView, ItsMenusTitlesAreOfTheRegularWeight)
{
    AppFixture app;
    const Screen screen(make<NewSessionView>(Parts::newSession(app.model)));
    const QWidget* tools = screen.get("Which tool starts");
    // A button with the same title and a menu of its own, so that the weight of the text is what
    // sets the two widths apart.
    Button& medium = make<Button>("Claude Code").borderless().menu([](Menu&) { });
    EXPECT_LT(tools->sizeHint().width(), medium.sizeHint().width());
    // The button was never put into a window or layout, so the test deletes it itself.
    delete &medium;
}

TEST(NewSessionView, OffersFourOfThoseWhoWait)
{
    AppFixture app;
    QString newest;
    for (int number = 1; number <= 5; ++number) {
        newest = app.run("report blocked:kind=question; exec cat", "asks" + QString::number(number));
        // Waiting for each agent before starting the next makes asks5 the last to ask, and leaves
        // its address in newest.
        ASSERT_TRUE(app.waitForPhase(newest, {AgentPhase::needs, AgentPhase::question}));
    }
    const Screen screen(make<NewSessionView>(Parts::newSession(app.model)));
    // Five agents wait but four are offered, and the click below needs the newest to be among
    // them.
    EXPECT_EQ(screen.texts().filter("Waiting ").size(), 4);
    screen.click("Waiting asks5");
    EXPECT_EQ(app.model.navigation().selection(), Selection::terminal(newest));
}

TEST(NewSessionView, ItsCardsStandInAColumnOfAtLeast420PointsThatScrollsInAShortWindow)
{
    AppFixture app;
    // The window is 380 high, less than the 420 that the column must keep, so the column has to
    // scroll.
    const Screen screen(make<NewSessionView>(Parts::newSession(app.model)), {900, 380});
    const QWidget* row = screen.get("Open another folder");
    const auto areas = screen.window()->findChildren<ScrollArea*>();
    const auto holding = std::ranges::find_if(areas, [&](const ScrollArea* area) { return area->isAncestorOf(row); });
    ASSERT_NE(holding, areas.end());
    // A scroll bar's maximum is the height of the content less that of the viewport, so the sum
    // gives the content's height: a maximum of 120 over a viewport of 300 makes 420.
    EXPECT_GE((*holding)->verticalScrollBar()->maximum() + (*holding)->viewport()->height(), 420);
}

// A tall task grows the field only into the room that the cards leave: in a short window it scrolls and hides none
// of them, in a tall one it shows eight lines.
TEST(NewSessionView, ATallTaskGrowsTheFieldOnlyIntoRoomThatTheCardsLeave)
{
    settings().projects.setValue({makeRepository("shop"), makeRepository("till")});
    AppFixture app;
    const Screen screen(make<NewSessionView>(Parts::newSession(app.model)), {629, 480});
    const QString placeholder = "Describe a task or ask a question";
    for (int line = 1; line <= 12; ++line) {
        screen.type(placeholder, "Line " + QString::number(line) + " of a task that says a great deal about it");
        // Shift+Return breaks the line, where Return alone would start the session. Twelve lines
        // are more than the eight that the field may show.
        screen.press(Qt::Key_Return, Qt::ShiftModifier);
    }
    const auto* field = dynamic_cast<const TextArea*>(screen.get(placeholder));
    ASSERT_TRUE(field);
    const QWidget* row = screen.get("Open another folder");
    saveScreenshots(screen.window(), "new-session-tall-task");
    // The visible region equals the whole rectangle only when no part of the row is clipped or
    // scrolled away.
    EXPECT_EQ(row->visibleRegion().boundingRect(), row->rect());
    // The field stays below the height of two lines here, so the rest of the task must be reached
    // by its scroll bar.
    EXPECT_LT(field->height(), field->heightOf(2));
    EXPECT_GT(field->verticalScrollBar()->maximum(), 0);

    screen.window()->resize(629, 900);
    EXPECT_TRUE(waitUntil([&] { return field->height() == field->heightOf(8); })) << field->height();
    EXPECT_EQ(row->visibleRegion().boundingRect(), row->rect());
}

TEST(NewSessionView, HandsOverToAComputerThatIsOnline)
{
    PrivateBus bus;
    bus.startKeyring();
    const StandInBackend backend;
    backend.use();
    AppFixture app;
    cloud::CloudStore& cloud = app.model.cloud();
    await(cloud.signIn(StandInBackend::email, StandInBackend::password));
    // The computers may come after the sign-in is done; without this wait the loop below could run
    // over an empty list and check nothing.
    ASSERT_TRUE(waitUntil([&] { return !cloud.computers().isEmpty(); }));

    const Screen screen(make<NewSessionView>(Parts::newSession(app.model)));
    saveScreenshots(screen.window(), "new-session-computers");
    // A computer that is offline must not be shown at all. One that is online is shown and can be
    // clicked, but the session is handed over to it only if it has a runtime. The page belongs to
    // this test's screen, so it is still there for the next click after a handover.
    for (const cloud::Computer& computer : cloud.computers()) {
        ASSERT_EQ(screen.shows(computer.name), computer.online);
        if (computer.online) {
            screen.click(computer.name);
            EXPECT_EQ(app.model.navigation().runOn() == computer, !computer.runtimes.isEmpty());
        }
    }
    EXPECT_EQ(app.model.navigation().mode(), Navigation::Mode::runSession);
}

} // namespace
} // namespace lumvane::test
