/*
 * Apart from one direct call of measuredPaths, puts a Sidebar over an AppModel on a Screen of
 * fixed size, works it through the texts a user sees, and compares what is shown, where it stands
 * and what the model holds. Projects come in through the model's tools store, pins through static
 * Pins calls, and preferences through their file. Tests that sign in put a StandInBackend in use
 * before they build the model. What arrives asynchronously is awaited with waitUntil before it is
 * checked, and positions are compared in the coordinates of a common ancestor.
 */
#include "ui/sidebar/Sidebar.h"
#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "ui/shell/Parts.h"

#include "app/AppModel.h"
#include "app/tools/ToolsStore.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Preferences.h"
#include "base/Settings.h"
#include "core/agents/Pins.h"
#include "core/cloud/CloudStore.h"
#include "support/StandInBackend.h"
#include "support/ui/Screen.h"
#include "ui/kit/Button.h"
#include "ui/kit/StatusParts.h"
#include "ui/kit/Text.h"
#include "ui/sidebar/AccountBar.h"
#include "ui/sidebar/PinnedRows.h"
#include "ui/sidebar/ProjectsSection.h"
#include "ui/sidebar/SessionRow.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

namespace lumvane::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;

// Sessions are numbered from zero, so projectWith("shop", 2) holds shop0 and shop1; a count of
// zero gives a project with an empty list.
FoundProject projectWith(const QString& name, int sessions)
{
    FoundProject project{.path = makeRepository(name)};
    // Two days back is inside the filter of 7 days and outside that of one day, which the first
    // test relies on. Each further session is a second older, so shop0 is the newest.
    const QDateTime earlier = Dates::now().addDays(-2);
    for (int number = 0; number < sessions; ++number) {
        const QString id = name + QString::number(number);
        project.sessions.append({id, "claude", id, project.path, earlier.addSecs(-number), {}});
    }
    return project;
}

TEST(Sidebar, ExplainsEmptyListsAndGivesArchivedProjectsBack)
{
    AppModel model;
    const Screen screen(make<Sidebar>(Parts::sidebar(model)), {260, 900});
    EXPECT_TRUE(screen.shows("Open a folder to start working in it."));
    EXPECT_FALSE(screen.shows("Pinned"));

    model.tools().importProjects({projectWith("shop", 1), projectWith("fresh", 0)});
    EXPECT_TRUE(screen.shows("shop0"));
    // shop shows its session unasked, while fresh has to be opened before its empty text appears.
    screen.click("Expand fresh");
    EXPECT_TRUE(screen.shows("No sessions yet"));

    screen.click("All");
    Screen::choose("Active in the last 7 days");
    // shop0 is two days old and stays; fresh has no session that could count as activity, so the
    // whole project goes.
    EXPECT_TRUE(screen.shows("shop0"));
    EXPECT_FALSE(screen.shows("fresh"));
    // The filter button is found by its present label, which follows the choice: All, then 7d,
    // then 1d.
    screen.click("7d");
    Screen::choose("Active in the last day");
    EXPECT_THAT(screen.texts(), IsSupersetOf({"1d", "No sessions in the last day."}));
    // fresh must be listed again before its context menu can be opened, and the button must read
    // All for the click further down.
    settings().sidebarRecent.setValue(2);

    screen.openContextMenu("fresh");
    Screen::choose("Archive Project");
    EXPECT_FALSE(screen.shows("fresh"));
    screen.click("All");
    // The cast gives null when the active popup is no menu or there is none, and the assertion
    // then ends the test before the pointer is used.
    const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_FALSE(std::ranges::any_of(menu->actions(), &QAction::isSeparator)) << "the submenu follows the choices";
    Screen::choose("Unarchive fresh");
    EXPECT_TRUE(screen.shows("fresh"));
}

TEST(Sidebar, ShowsAProjectsFolderNameAsItIs)
{
    // A project is named by its folder, which a clone names as its repository's owner chose.
    AppModel model;
    const Screen screen(make<Sidebar>(Parts::sidebar(model)), {260, 900});
    // U+202E, the right-to-left override, would turn round the text after it, and the line feed
    // would break the line. Both have to appear as visible marks instead of taking effect.
    model.tools().importProjects({projectWith(QStringLiteral(u"shop\u202E\nx"), 0)});
    EXPECT_TRUE(screen.shows(QStringLiteral(u"shop‹RLO›‹LF›x"))) << screen.texts().join(" | ").toStdString();
    // The names of the row's buttons are built from the folder name too, so they need the same
    // marks. It says Collapse because this project, the first of its import, starts open.
    EXPECT_TRUE(screen.find(QStringLiteral(u"Collapse shop‹RLO›‹LF›x")));
    EXPECT_TRUE(screen.find(QStringLiteral(u"New session in shop‹RLO›‹LF›x")));
    saveScreenshots(screen.window(), "sidebar-marked-project");
}

TEST(Sidebar, MeasuresTheProjectsInTheirOrder)
{
    const auto paths = [](const QStringList& order) {
        return ProjectsSection::measuredPaths(
            Lists::mapped(order, [](const QString& path) { return ProjectSessions{.path = path}; }));
    };
    // The empty path is dropped and the rest keep the order given: /b stays before /a, so nothing
    // is sorted.
    EXPECT_EQ(paths({"/b", "", "/a"}), QStringList({"/b", "/a"})) << "a reorder is a new list, other sessions none";
    EXPECT_EQ(paths({}), QStringList());
}

// The row that shows a text: the button around it, else the text itself.
QWidget* rowOf(const Screen& screen, const QString& text)
{
    QWidget* shown = screen.get(text);
    // The walk starts at the text's own widget, so a text that is itself a button is its own row.
    // Without a button up to the top, the loop ends at null and the text is returned.
    for (QWidget* row = shown; row; row = row->parentWidget()) {
        if (qobject_cast<QAbstractButton*>(row))
            return row;
    }
    return shown;
}

// The gap between the bottom of one row and the top of the next, in the window's coordinates.
int gapBetween(const Screen& screen, const QString& above, const QString& below)
{
    QWidget* top = rowOf(screen, above);
    QWidget* bottom = rowOf(screen, below);
    // The rows may have different parents, so both edges are mapped to the window. An upper row
    // from 10 to 40 and a lower one starting at 44 give 4; overlapping rows give a negative gap.
    const int topEdge = bottom->mapTo(screen.window(), QPoint(0, 0)).y();
    return topEdge - top->mapTo(screen.window(), QPoint(0, top->height())).y();
}

int rightEdgeOf(const Screen& screen, const QString& name)
{
    QWidget* widget = rowOf(screen, name);
    // The edge is the row's left plus its width: a row 50 wide starting at 10 ends at 60.
    return widget->mapTo(screen.window(), QPoint(widget->width(), 0)).x();
}

TEST(Sidebar, SpacesItsRowsAsTheListInsetsThem)
{
    AppModel model;
    const Screen screen(make<Sidebar>(Parts::sidebar(model)), {260, 900});
    // Rows of the list are inset one point above and below.
    EXPECT_EQ(gapBetween(screen, "Lumvane", "New session"), 2 + 2);
    EXPECT_EQ(gapBetween(screen, "New session", "Search"), 2);
    EXPECT_EQ(gapBetween(screen, "Search", "Home"), 6 + 2);
    EXPECT_EQ(rightEdgeOf(screen, "Home") - rightEdgeOf(screen, "Open"), 16);
    // Open's right edge less its width is its left edge, so this is the gap between All and Open,
    // which stand side by side.
    EXPECT_EQ(rightEdgeOf(screen, "Open") - rowOf(screen, "Open")->width() - rightEdgeOf(screen, "All"), 8);

    // No project has been imported here, so this pin names no session of the model; the caption
    // and its rows appear all the same.
    Pins::toggle("session:first");
    EXPECT_TRUE(screen.shows("Pinned"));
    EXPECT_EQ(gapBetween(screen, "Usage", "Pinned"), 2 + 10);
    QWidget* caption = screen.get("Pinned");
    const QWidget* rows = Widgets::descendants<PinnedRows>(screen.window()).value(0);
    ASSERT_NE(rows, nullptr);
    // gapBetween finds rows by their texts, but this gap ends at the container of the pinned rows,
    // so it is measured by hand.
    EXPECT_EQ(rows->mapTo(screen.window(), QPoint(0, 0)).y()
                  - caption->mapTo(screen.window(), QPoint(0, caption->height())).y(),
              2 + 2);
}

TEST(Sidebar, InsetsTheAccountBarAndKeepsTwoLinesForItsExplanation)
{
    AppModel model;
    const Screen screen(make<Sidebar>(Parts::sidebar(model)), {900, 700});
    const QWidget* bar = Widgets::descendants<AccountBar>(screen.window()).value(0);
    ASSERT_NE(bar, nullptr);
    QWidget* explanation = screen.get("Sessions work without an account. Sign in for your team's goals and agents.");
    QWidget* signIn = screen.get("Sign in with Google");
    EXPECT_EQ(explanation->mapTo(bar, QPoint(0, 0)), QPoint(12, 8));
    // The bar's height less the button's bottom edge, both in the bar's own coordinates, is the
    // space left below the button.
    EXPECT_EQ(bar->height() - signIn->mapTo(bar, QPoint(0, signIn->height())).y(), 8);
    // One line would hold it at this width.
    const Text twoLines("one\ntwo", TextStyle::caption);
    // The height is taken from a text with a forced line break in the same style, so the check
    // holds whatever the font's line height is.
    EXPECT_EQ(explanation->height(), twoLines.sizeHint().height());
}

TEST(Sidebar, OffersTheLocalStackSignInAsTheSettingsEditedByHandNameOne)
{
    AppModel model;
    const Screen screen(make<Sidebar>(Parts::sidebar(model)), {260, 900});
    EXPECT_FALSE(screen.find("Sign in to the local stack"));
    // The sidebar is already on screen, so the changed file has to be noticed while it runs; that
    // takes a moment, hence the wait.
    Files::write(Preferences::path(), R"({"LumvaneSupabaseURL": "http://127.0.0.1:54321"})");
    EXPECT_TRUE(waitUntil([&] { return screen.shows("Sign in to the local stack"); }));
    // An object without the key takes the address away again, and the local sign-in has to go with
    // it.
    Files::write(Preferences::path(), "{}");
    EXPECT_TRUE(waitUntil([&] { return !screen.find("Sign in to the local stack"); }));
    EXPECT_TRUE(screen.shows("Sign in with Google"));
}

// On a slow backend a second Return, before the first has been answered, starts no second sign-in.
TEST(Sidebar, SignsInOnceForTwoQuickReturns)
{
    StandInBackend backend;
    backend.use();
    AppModel model;
    const Screen screen(make<Sidebar>(Parts::sidebar(model)), {260, 1300});
    screen.type("Email", StandInBackend::email);
    screen.type("Password", StandInBackend::password);
    // The hold must be in place before the first Return, or the answer could arrive before the
    // second one is pressed.
    backend.hold("password");
    screen.press(Qt::Key_Return);
    // Waiting for the first request to reach the backend makes sure that the second Return falls
    // while that request is unanswered.
    ASSERT_TRUE(waitUntil([&] { return backend.count("password") == 1; }));
    screen.press(Qt::Key_Return);
    backend.release("password");
    // The count is read once signing in has finished, so that a second request would have had time
    // to show up.
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Juniper") && !model.cloud().signingIn(); }));
    EXPECT_EQ(backend.count("password"), 1);
}

TEST(Sidebar, CreatesRowsOnlyForWhatIsInSight)
{
    AppModel model;
    model.tools().importProjects({projectWith("shop", 5000)});
    const Screen screen(make<Sidebar>(Parts::sidebar(model)), {260, 700});
    saveScreenshots(screen.window(), "sidebar-project");
    // Four of the 5000 sessions are listed at first, which leaves 4996. After the click shop8, the
    // ninth, is in sight, while the count below shows that the other rows exist without widgets.
    screen.click("Show 4996 more");
    EXPECT_TRUE(screen.shows("shop8"));
    EXPECT_LT(Widgets::descendants<SessionRow>(screen.window()).size(), 50);
}

TEST(Sidebar, ShowsTheWorkspaceWhileSignedIn)
{
    StandInBackend backend;
    backend.use();
    AppModel model;
    const Screen screen(make<Sidebar>(Parts::sidebar(model)), {260, 1300});
    // Both fields are still empty here, which keeps the button disabled; the click below works
    // once they are filled.
    EXPECT_FALSE(screen.get("Sign in to the local stack")->isEnabled());
    screen.type("Email", StandInBackend::email);
    screen.type("Password", StandInBackend::password);
    saveScreenshots(screen.window(), "sidebar-signed-out");
    screen.click("Sign in to the local stack");
    // The agent and the computer are awaited together, since the rest of the test uses both.
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Juniper") && screen.shows("studio"); }));
    // A title keeps at least 16 points from the light at the row's end.
    QWidget* row = rowOf(screen, "Juniper");
    const QWidget* title = Widgets::descendants<Text>(row).value(0);
    const QWidget* light = Widgets::descendants<StatusLight>(row).value(0);
    ASSERT_TRUE(title && light);
    // Both positions are in the row's coordinates: a title ending at 180 allows the light to start
    // at 196 or later.
    EXPECT_GE(light->mapTo(row, QPoint()).x() - title->mapTo(row, QPoint(title->width(), 0)).x(), 6 + 4 + 6);

    screen.openContextMenu("studio");
    // ElementsAre pins down the whole menu and its order, so an added entry fails here.
    EXPECT_THAT(Screen::menuTitles(), ElementsAre("Run a Session…", "Pin to Sidebar"));
    Screen::choose("Pin to Sidebar");
    // first() needs a list that is not empty and the workspace ID a value; the wait for Juniper
    // above has seen to that.
    Pins::toggle(Pins::agent(model.cloud().agents().first().id));
    Pins::toggle(Pins::workspace(*model.cloud().workspaceID()));
    screen.click("Juniper");
    EXPECT_TRUE(model.navigation().shows(Selection::agent(model.cloud().agents().first().id)));
    saveScreenshots(screen.window(), "sidebar-workspace");

    // The subtitle keeps its place after the status, also while there is no status.
    EXPECT_THAT(screen.texts(), Contains("  Group chat"));
    // Until this click the status is empty and its two separating spaces lead the text; afterwards
    // Open stands before them.
    screen.click("Harbour team");
    EXPECT_EQ(model.navigation().mode(), Navigation::Mode::chat);
    EXPECT_THAT(screen.texts(), Contains("Open  Group chat"));
    // Juniper is no longer listed after the click, and a text in its stead says that the agent is
    // not found.
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Agent not found") && !screen.shows("Juniper"); }));

    // The account bar's menu lists the workspaces as plain items.
    const QWidget* bar = Widgets::descendants<AccountBar>(screen.window()).value(0);
    // The bar was found as const, but mouseClick needs a widget it may change.
    QWidget* account = Widgets::descendants<Button>(const_cast<QWidget*>(bar)).value(0);
    ASSERT_TRUE(bar && account);
    QTest::mouseClick(account, Qt::LeftButton);
    EXPECT_THAT(Screen::menuTitles(), IsSupersetOf({"Personal workspace", "Harbour team", "Sign Out"}));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (const QAction* action : menu->actions())
        EXPECT_FALSE(action->isCheckable()) << action->text().toStdString();
    menu->close();

    await(model.cloud().signOut());
    // The computer pinned above keeps a row after signing out, with a text that asks to sign in
    // instead of its name.
    EXPECT_THAT(screen.texts(), IsSupersetOf({"Sign in with Google", "Computer (sign in to see it)"}));
    EXPECT_FALSE(screen.shows("Chats"));
}

} // namespace
} // namespace lumvane::test
