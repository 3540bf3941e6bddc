#include "ui/sidebar/Sidebar.h"
#include "ui/shell/Parts.h"

#include "app/AppModel.h"
#include "app/ToolsStore.h"
#include "base/Settings.h"
#include "core/agents/Pins.h"
#include "core/cloud/CloudStore.h"
#include "support/StandInBackend.h"
#include "support/ui/Screen.h"
#include "ui/sidebar/SessionRow.h"

namespace lumvane::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;

FoundProject projectWith(const QString& name, int sessions)
{
    FoundProject project{.path = makeRepository(name)};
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
    screen.click("Expand fresh");
    EXPECT_TRUE(screen.shows("No sessions yet"));

    screen.click("All");
    Screen::choose("Active in the last 7 days");
    EXPECT_TRUE(screen.shows("shop0"));
    EXPECT_FALSE(screen.shows("fresh"));
    screen.click("7d");
    Screen::choose("Active in the last day");
    EXPECT_THAT(screen.texts(), IsSupersetOf({"1d", "No sessions in the last day."}));
    settings().sidebarRecent.setValue(2);

    screen.openContextMenu("fresh");
    Screen::choose("Archive Project");
    EXPECT_FALSE(screen.shows("fresh"));
    screen.click("All");
    Screen::choose("Unarchive fresh");
    EXPECT_TRUE(screen.shows("fresh"));
}

TEST(Sidebar, CreatesRowsOnlyForWhatIsInSight)
{
    AppModel model;
    model.tools().importProjects({projectWith("shop", 5000)});
    const Screen screen(make<Sidebar>(Parts::sidebar(model)), {260, 700});
    saveScreenshots(screen.window(), "sidebar-project");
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
    EXPECT_FALSE(screen.get("Sign in to the local stack")->isEnabled());
    screen.type("Email", StandInBackend::email);
    screen.type("Password", StandInBackend::password);
    saveScreenshots(screen.window(), "sidebar-signed-out");
    screen.click("Sign in to the local stack");
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Juniper") && screen.shows("studio"); }));

    screen.openContextMenu("studio");
    EXPECT_THAT(Screen::menuTitles(), ElementsAre("Run a Session…", "Pin to Sidebar"));
    Screen::choose("Pin to Sidebar");
    Pins::toggle(Pins::agent(model.cloud().agents().first().id));
    Pins::toggle(Pins::workspace(*model.cloud().workspaceID()));
    screen.click("Juniper");
    EXPECT_TRUE(model.shows(Selection::agent(model.cloud().agents().first().id)));
    saveScreenshots(screen.window(), "sidebar-workspace");

    // The subtitle keeps its place after the status, also while there is no status.
    EXPECT_THAT(screen.texts(), Contains("  Group chat"));
    screen.click("Harbour team");
    EXPECT_EQ(model.mode(), AppModel::Mode::chat);
    EXPECT_THAT(screen.texts(), Contains("Open  Group chat"));
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Agent not found") && !screen.shows("Juniper"); }));

    await(model.cloud().signOut());
    EXPECT_THAT(screen.texts(), IsSupersetOf({"Sign in with Google", "Computer (sign in to see it)"}));
    EXPECT_FALSE(screen.shows("Chats"));
}

} // namespace
} // namespace lumvane::test
