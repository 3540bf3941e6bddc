/*
 * Builds the page from three parts: a row of tool cards, a section for each computer, and the
 * workspace's chart. One watcher derives `m_tree` from the stores, and the first two parts read
 * that tree. Clicking a tool card sets `m_only`, which is read back through `chosen`, and the
 * computers' sections are narrowed to match. The page's width reaches the branches through
 * `m_narrow`.
 */
#include "ui/org/OrgChartView.h"

#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/tools/ToolsStore.h"
#include "base/Names.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Config.h"
#include "ui/kit/Kit.h"
#include "ui/org/ProjectBranchView.h"
#include "ui/org/ReportingChart.h"
#include "ui/org/ToolCard.h"
#include "ui/sidebar/SignInButton.h"

namespace lumvane {
namespace {

// The page width in pixels below which the branches are told that they are narrow.
constexpr int narrowBelow = 760;
constexpr int sectionSpacing = 32;
constexpr int titleSpacing = 14;

Child workspaceChart(const OrgChartView::Needs& needs, const Live<cloud::OrgChart>& chart)
{
    return Column{
        make<Text>("No AI Coordinator: your owner coordinates").muted().visibleWhen([chart] {
            return chart->coordinator == false;
        }),
        make<ScrollArea>(make<ReportingChart>(OrgAgentCard::Needs{needs.cloud, needs.navigation}, chart)).horizontal(),
    }
        .spacing(titleSpacing);
}

} // namespace

OrgChartView::OrgChartView(const Needs& needs)
    : m_needs(needs)
{
    watch(this, [this] { m_tree.set(OrgTree::current(m_needs.runtime, m_needs.tools, m_needs.starter.projects())); });

    const QString site = cloud::Config::siteName();
    title("Org chart", m_tree.of(&OrgTree::subtitle));
    actions(
        {make<HeaderButton>("Edit on " + site, HeaderIcon::pencil, [needs] { needs.navigation.open("/town/agents"); })
             .help("Roles, departments and reporting lines are set on " + site)
             .visibleWhen([needs] { return needs.cloud.org().has_value(); })});
    auto& computers =
        make<KeyedList<OrgTree::Computer>>([this] { return m_tree->only(chosen()); }, &OrgTree::Computer::id,
                                           std::bind_front(&OrgChartView::computer, this));
    body(make<ScrollArea>(Column{toolFilter(), computers.spacing(sectionSpacing), workspace()}
                              .spacing(sectionSpacing)
                              .padding(Space::columns)));

    // Tools are refreshed whenever the page is made, the cloud only if somebody is signed in at
    // that moment.
    m_scope.launch(needs.tools.refresh());
    if (needs.cloud.signedIn())
        m_scope.launch(needs.cloud.refresh());
}

void OrgChartView::resizeEvent(QResizeEvent*)
{
    m_narrow.set(width() < narrowBelow);
}

std::optional<QString> OrgChartView::chosen() const
{
    // `m_only` itself is left alone when its tool drops off the list. The page then shows
    // everything, and narrows again if the tool comes back.
    const std::optional<QString> only = *m_only;
    return only && m_tree->tools.contains(*only) ? only : std::nullopt;
}

Child OrgChartView::toolFilter()
{
    const auto card = [this](Live<QString> item) -> Child {
        // The lambdas below copy the string, so they don't depend on `item` afterwards. That fits
        // because the cards are keyed by the tool itself: another tool gets another card.
        const QString& tool = *item;
        const auto isChosen = [this, tool] { return chosen() == tool; };
        // Counted on the whole tree, not the narrowed one, so the other cards keep their numbers
        // while one tool is chosen.
        const auto reach = [this, tool] { return ProjectBranch::State{m_tree->reach(tool)}; };
        // A click on the chosen card clears the choice; a click on another one replaces it.
        const auto toggle = [=, this] { m_only.set(isChosen() ? std::nullopt : std::optional(tool)); };
        return make<Clickable>(make<ToolCard>(tool, reach, isChosen), toggle)
            .flat()
            .selected(isChosen)
            .rounded(Corner::card)
            .help([=] { return isChosen() ? "Show every coding tool" : "Show only " + CodingAgent::titleOf(tool); });
    };
    auto& cards = make<KeyedList<QString>>(m_tree.of(&OrgTree::tools), std::identity(), card);
    return make<ScrollArea>(cards.horizontal().spacing(Space::rows)).horizontal().withoutBars().visibleWhen([this] {
        return !m_tree->tools.isEmpty();
    });
}

Child OrgChartView::computer(const Live<OrgTree::Computer>& computer)
{
    const bool here = !computer->machine;
    // The filter is tested before the general hints: with a tool chosen, an empty section only
    // means that this tool has no sessions here, while others may.
    const auto emptyText = [=, this]() -> QString {
        if (!computer->branches.isEmpty())
            return {};
        if (const std::optional<QString> tool = chosen())
            return "No " + CodingAgent::titleOf(*tool) + " sessions here.";
        return here ? "Open a folder to start working in it." : "No sessions on this machine.";
    };
    const auto build = [=, this](Live<ProjectBranch> branch) -> Child {
        // Worked out on each call, because another branch can become the last one. `last()` must
        // not be called on an empty list, so that case is answered first.
        const auto last = [=] {
            return computer->branches.isEmpty() || computer->branches.last().id() == branch->id();
        };
        return make<ProjectBranchView>(m_needs, branch, here, m_narrow, last);
    };
    return Column{
        make<Text>(here ? "This computer" : Names::shown(*computer->machine), TextStyle::title),
        make<Text>(emptyText).muted(),
        make<KeyedList<ProjectBranch>>(computer.of(&OrgTree::Computer::branches), &ProjectBranch::id, build),
    }
        .spacing(titleSpacing);
}

// Shows one of three things below the name: the sign-in prompt, an error or spinner while there is
// no chart yet, or the chart.
Child OrgChartView::workspace()
{
    // The lambdas that capture this reference refer to the store itself, so they stay valid after
    // this method returns, as long as the store lives.
    cloud::CloudStore& store = m_needs.cloud;
    const auto name = [&store] { return store.workspace() ? store.workspace()->label() : "Workspace"; };
    // Signed out means no chart, even if the store still holds one.
    const auto chart = [&store] { return store.signedIn() ? store.org() : std::nullopt; };
    return Column{
        make<Text>(name, TextStyle::title),
        Column{make<Text>("Sign in to see your workspace's members, their agents and who reports to whom.").muted(),
               make<SignInButton>(store)}
            .spacing(titleSpacing)
            .visibleWhen([&store] { return !store.signedIn(); }),
        Column{
            make<ErrorLine>([&store] { return store.error(); }),
            make<Spinner>().named("Loading the workspace's org chart").visibleWhen([&store] { return !store.error(); })}
            .visibleWhen([&store] { return store.signedIn() && !store.org(); }),
        make<IfPresent<cloud::OrgChart>>(chart, std::bind_front(workspaceChart, m_needs)),
    }
        .spacing(titleSpacing);
}

} // namespace lumvane
