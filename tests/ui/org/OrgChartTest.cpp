#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "base/Names.h"
#include "ui/org/OrgChartView.h"
#include "ui/shell/Parts.h"

#include "app/tools/ToolsStore.h"
#include "core/cloud/CloudStore.h"
#include "support/LoopbackSshd.h"
#include "support/PrivateBus.h"
#include "support/StandInBackend.h"
#include "support/app/AppFixture.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"

#include "ui/org/ReportingChart.h"
#include "ui/org/ToolCard.h"

#include <QAccessible>

namespace lumvane::test {
namespace {

using cloud::OrgChart;
using testing::Contains;
using testing::IsSupersetOf;

TEST(OrgChartPage, ListsProjectsByToolAndNarrowsToOne)
{
    AppFixture app;
    const SampleWorld world(app.model);
    await(app.model.tools().locate({*app.model.runtime().terminal(world.done)->cwd})); // a worktree
    const Screen screen(make<OrgChartView>(Parts::org(app.model)), {1000, 1100});
    EXPECT_THAT(
        screen.texts(),
        IsSupersetOf<QString>({"storefront", "billing-api", "1 needs you", "1 open", "2 projects", "1 project",
                               "Sign in to see your workspace's members, their agents and who reports to whom."}));
    // Worked out from the same stores as the page, so that the test can ask for the whole line. It
    // must stay the same once the page is narrowed to one tool, as it counts all the projects.
    const QString subtitle =
        OrgTree::current(app.model.runtime(), app.model.tools(), app.model.starter().projects()).subtitle();
    EXPECT_TRUE(subtitle.startsWith("2 projects  ·  "));

    screen.click("Codex");
    EXPECT_THAT(screen.texts(), IsSupersetOf<QString>({"Review the invoice export", "1 session", subtitle}));
    EXPECT_FALSE(screen.shows("storefront"));
    EXPECT_FALSE(screen.shows("Retry failed webhooks"));
    // A second click on the chosen tool takes the choice back, and the other tools' projects
    // return.
    screen.click("Codex");
    EXPECT_TRUE(screen.shows("storefront"));
}

TEST(OrgChartPage, OrdersTheToolsByTitleIgnoringCase)
{
    AppFixture app;
    for (const char* tool : {"Tool9", "tool10", "Tool1"})
        app.enrol(QString(tool) + "-session", "idle", 0, tool);
    const QStringList tools =
        OrgTree::current(app.model.runtime(), app.model.tools(), app.model.starter().projects()).tools;
    // The filter leaves out tools other than these three. With case counted, both capital names
    // would come first and tool10 last. Without it the digits decide, one by one, so tool10 comes
    // before Tool9.
    EXPECT_THAT(tools.filter("ool"), testing::ElementsAre("Tool1", "tool10", "Tool9"));
}

TEST(OrgChartPage, AToolsStateIsItsMostPressingSession)
{
    // A waiting Codex session is in the branch each time, and none of the results for "claude" may
    // count it: with no statuses given the answer is "Not running", although Codex waits.
    const auto state = [](const QStringList& statuses) {
        ProjectBranch branch;
        branch.project.outside.append({.status = ClaudeSession::Status::waiting, .tool = "codex"});
        for (const QString& status : statuses)
            branch.project.outside.append({.status = Word<ClaudeSession::Status>(status)});
        return branch.state("claude", AgentRoster());
    };
    // Only the most pressing kind is counted and named: two waiting sessions outweigh the busy
    // one, and below, two busy ones outweigh the idle one.
    EXPECT_EQ(state({"busy", "waiting", "waiting"}), (ProjectBranch::State{"2 need you", Theme::coral}));
    EXPECT_EQ(state({"busy", "busy", "idle"}), (ProjectBranch::State{"2 working", Theme::grass}));
    EXPECT_EQ(state({"idle"}), ProjectBranch::State{"1 open"});
    EXPECT_EQ(state({}), ProjectBranch::State{"Not running"});
}

TEST(OrgChartPage, TheWorkspacesChartArrivesAndOpensItsAgents)
{
    // The keyring and the backend are in place before the model is made. The locals go in the
    // reverse order, so the screen goes before the model, and the model before the backend and the
    // bus that it uses.
    PrivateBus bus;
    bus.startKeyring();
    StandInBackend backend;
    backend.use();
    // The chart's reply is held back until it is released below. Without this the loading text
    // might come and go before the test could see it.
    backend.hold("org_chart");
    AppModel model;
    const Screen screen(make<OrgChartView>(Parts::org(model)), {1100, 700});
    EXPECT_THAT(screen.texts(), Contains("Open a folder to start working in it."));

    // Launched and not awaited, so that the test goes on to look at the page while the chart is
    // still on its way.
    launch(model.cloud().signIn(StandInBackend::email, StandInBackend::password));
    ASSERT_TRUE(waitUntil([&] { return screen.find("Loading the workspace's org chart"); }));
    backend.release("org_chart");
    ASSERT_TRUE(waitUntil([&] { return screen.shows("Ada (you)"); }));
    EXPECT_FALSE(screen.find("Loading the workspace's org chart"));
    EXPECT_TRUE(screen.get("Edit on " + backend.url().host()));

    screen.click("Juniper");
    EXPECT_TRUE(model.navigation().shows(Selection::agent(*Uuid::parse("b0000000-0000-4000-8000-000000000001"))));

    // Another member's agent opens here too, and its tip says so.
    model.cloud().setWorkspaceID(model.cloud().workspaces().last().id);
    // A pass still under way drops the refresh that the choice asks for, and the next poll brings the new workspace.
    ASSERT_TRUE(waitUntil([&] {
        if (!screen.find("Pilot"))
            launch(model.cloud().refresh());
        return screen.find("Pilot") != nullptr;
    }));
    EXPECT_EQ(screen.get("Pilot, On call, Blocked")->accessibleDescription(), "Blocked\nClick to open");
    screen.click("Pilot");
    EXPECT_TRUE(model.navigation().shows(Selection::agent(*Uuid::parse("b0000000-0000-4000-8000-000000000006"))));

    // Signing out has to clear the workspace's members from a page that is already open.
    await(model.cloud().signOut());
    EXPECT_FALSE(screen.shows("Ada (you)"));
}

TEST(OrgChartPage, CardsWrapIntoCentredRowsUnlessOneOfThemLeads)
{
    AppModel model;
    OrgChart chart{.agents = QList<OrgChart::Agent>()};
    for (const char* name : {"a", "b", "c", "d", "e"})
        chart.agents->append({.id = Uuid::random(), .name = name, .runtime = "codex"});
    const Live shown(chart);
    // At this width the five cards break into a row of a, b and c and a row of d and e.
    const Screen screen(make<ReportingChart>(OrgAgentCard::Needs{model.cloud(), model.navigation()}, shown),
                        {1200, 600});
    // Centres are taken in the window's coordinates, so that cards with different parents can be
    // compared.
    const auto at = [&](const QString& name) {
        const QWidget* card = screen.get(name);
        return card->mapTo(screen.window(), card->rect().center());
    };
    EXPECT_EQ(at("a").y(), at("c").y());
    EXPECT_GT(at("d").y(), at("c").y());
    // The middle between d and e is the middle of b. Doubling b's side avoids halving an odd sum.
    EXPECT_EQ(at("d").x() + at("e").x(), 2 * at("b").x());

    // a leads b, c, d and e, and then b leads f.
    for (qsizetype index = 1; index < chart.agents->size(); ++index)
        (*chart.agents)[index].reportsTo = chart.agents->first().id;
    // Changes to the chart reach the screen only when it is set again. With a as the leader, d
    // stands in the same column as b, so the four who report to a aren't all in one row.
    shown.set(chart);
    EXPECT_EQ(at("d").x(), at("b").x());
    chart.agents->append({.id = Uuid::random(), .name = "f", .runtime = "codex", .reportsTo = chart.agents->at(1).id});
    shown.set(chart);
    // Once b leads someone too, b to e do stand in one row, and f has the same centre as its
    // leader b.
    EXPECT_EQ(at("b").y(), at("e").y());
    EXPECT_EQ(at("f").x(), at("b").x());
}

// What a screen reader takes as the element that `part` belongs to: the nearest that names it, and whether it has
// parts of its own.
using Element = std::pair<QString, int>;

// Climbs from the part to the first ancestor whose accessible name contains the part's own. With
// no such ancestor the result is an empty name and 0. A part without a name would match the first
// ancestor that has an interface, so this is only for parts that have one.
Element elementOf(QWidget* part)
{
    const QString said = QAccessible::queryAccessibleInterface(part)->text(QAccessible::Name);
    // The search begins at the parent, as the part itself would match its own name at once.
    for (QWidget* widget = part->parentWidget(); widget; widget = widget->parentWidget()) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(widget);
        if (element && element->text(QAccessible::Name).contains(said))
            return {element->text(QAccessible::Name), element->childCount()};
    }
    return {};
}

TEST(OrgChartPage, AToolCardAndAMemberCardAreReadAsOne)
{
    const Screen tool(make<ToolCard>("codex", ProjectBranch::State{"2 working", Theme::grass}), {300, 100});
    // No children means that the card is one stop for a screen reader, which hears the tool and
    // its state together and not text by text.
    EXPECT_EQ(elementOf(tool.get("2 working")), Element("Codex, 2 working", 0));

    AppModel model;
    const Live chart(OrgChart{.members = QList<OrgChart::Member>{{.id = Uuid::random(), .name = "ada", .me = true}}});
    const Screen members(make<ReportingChart>(OrgAgentCard::Needs{model.cloud(), model.navigation()}, chart),
                         {600, 300});
    // The expected name goes through Names::shown, so it carries the same marks around the name as
    // the card does.
    EXPECT_EQ(elementOf(members.get("Member")), Element("A, " + Names::shown("ada (you)") + ", Member", 0));
}

TEST(OrgChartPage, ShowsADepartmentsNameAsItIs)
{
    // The hosted workspace's departments are named by its members.
    AppModel model;
    // U+202E turns the direction of the text after it and the line feed would break the line. Both
    // are to be spelt out as visible marks and not obeyed.
    const QString department = QStringLiteral(u"ops\u202E\nx");
    const Live chart(
        OrgChart{.departments = QStringList{department},
                 .agents = QList<OrgChart::Agent>{{.id = Uuid::random(), .name = "a", .department = department}}});
    const Screen screen(make<ReportingChart>(OrgAgentCard::Needs{model.cloud(), model.navigation()}, chart),
                        {600, 400});
    // The heading is in capitals, but its marks are not built from the department's letters and
    // stay as they are.
    EXPECT_TRUE(screen.shows(QStringLiteral(u"OPS‹RLO›‹LF›X"))) << screen.texts().join(" | ").toStdString();
    // The capitals are only for show: the heading is still found by the name in its own case.
    EXPECT_TRUE(screen.find(QStringLiteral(u"ops‹RLO›‹LF›x")));
    saveScreenshots(screen.window(), "org-marked-department");
}

TEST(OrgChartPage, ShowsAnotherComputersNameAsItIs)
{
    const LoopbackSshd sshd;
    qputenv("PATH", QByteArray(sshd.binFolder().c_str()) + ':' + qgetenv("PATH"));
    AppFixture app;
    await(app.model.runtime().addMachine(LoopbackSshd::target, QStringLiteral(u"far\u202E\u200Bx")));
    const Screen screen(make<OrgChartView>(Parts::org(app.model)), {1000, 700});
    EXPECT_TRUE(waitUntil([&] { return screen.shows(QStringLiteral(u"far‹RLO›‹ZWSP›x")); }))
        << screen.texts().join(" | ").toStdString();
    saveScreenshots(screen.window(), "org-marked-machine");
}

} // namespace
} // namespace lumvane::test
