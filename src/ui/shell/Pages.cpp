/*
 * Turns a Route into the widget that shows it, by looking up the route's PageID in a constant map
 * of build functions. They all share one signature, so two templates cover the usual pages, and
 * two small functions cover those whose constructors take something else. A page is handed its
 * share of the AppModel, through Parts or one of the model's own accessors. Where it shows an
 * object that can change, it also gets a Live that a watcher keeps up to date.
 */
#include "ui/shell/Pages.h"

#include "app/AppModel.h"
#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "ui/agent/AgentView.h"
#include "ui/agent/GridView.h"
#include "ui/agent/HomeView.h"
#include "ui/cloud/CloudAgentView.h"
#include "ui/cloud/ComputerView.h"
#include "ui/cloud/RunSessionView.h"
#include "ui/cloud/SessionView.h"
#include "ui/cloud/WorkspaceChatView.h"
#include "ui/conversation/ClaudeSessionView.h"
#include "ui/map/WorldMap.h"
#include "ui/org/OrgChartView.h"
#include "ui/projects/ProjectView.h"
#include "ui/projects/WorktreesView.h"
#include "ui/relays/RelaysView.h"
#include "ui/setup/ToolsView.h"
#include "ui/setup/UsageView.h"
#include "ui/shell/Parts.h"
#include "ui/shell/RuntimeSetupView.h"
#include "ui/skills/SkillsView.h"
#include "ui/start/NewSessionView.h"

namespace lumvane::Pages {
namespace {

// A page that is constructed with its parts of the model alone: `plain<RelaysView, Parts::relays>`.
template <class PageType, auto parts>
Child plain(AppModel& model, const Route&)
{
    // std::invoke lets `parts` be either a free function such as Parts::relays or a member
    // function such as &AppModel::runtime, so a page that needs one store only has no function in
    // Parts.
    return make<PageType>(std::invoke(parts, model));
}

// A page that is constructed with its parts of the model and its object as a `Live`:
// `following<AgentView, &Route::terminal, Parts::sessionPage>`. The page never sees its object missing.
template <class PageType, auto find, auto parts>
Child following(AppModel& model, const Route& route)
{
    // The optional is read unchecked, so the object must exist when the page is built.
    // Route::current sees to that: it gives out these routes only when their finder returns
    // something.
    const Live object(*(route.*find)(model));
    PageType& page = make<PageType>(std::invoke(parts, model), object);
    // The watcher belongs to the page and holds its own copy of the route, but a reference to the
    // model, which must outlive the page. When the object is gone, nothing is set, and the page
    // keeps the last value until the route moves on.
    watch(&page, [=, &model] {
        if (const auto now = (route.*find)(model))
            object.set(*now);
    });
    return page;
}

// The map takes the navigation and the starter as separate arguments beside its scene, which
// neither template can pass.
Child worldMap(AppModel& model, const Route&)
{
    return make<WorldMap>(Parts::scene(model), model.navigation(), model.starter());
}

// Route has no finder for a cloud session, so the view gets the id, parsed from the key by way of
// a Selection, and not a Live.
Child cloudSession(AppModel& model, const Route& route)
{
    return make<SessionView>(Parts::cloudPage(model), Selection{Selection::Kind::session, route.key}.uuid());
}

// Every PageID needs an entry here. The compiler doesn't notice a missing one: `at` in build()
// would throw std::out_of_range when the page is first opened.
const std::map<PageID, Child (*)(AppModel&, const Route&)> table{
    {PageID::runtimeSetup, plain<RuntimeSetupView, &AppModel::runtime>},
    {PageID::tools, plain<ToolsView, Parts::tools>},
    {PageID::skills, plain<SkillsView, Parts::skills>},
    {PageID::usage, plain<UsageView, &AppModel::tools>},
    {PageID::terminal, following<AgentView, &Route::terminal, Parts::sessionPage>},
    {PageID::home, plain<HomeView, Parts::sessions>},
    {PageID::project, following<ProjectView, &Route::project, Parts::project>},
    {PageID::agent, following<CloudAgentView, &Route::agent, Parts::cloudPage>},
    {PageID::computer, following<ComputerView, &Route::computer, Parts::cloudPage>},
    {PageID::session, cloudSession},
    {PageID::worktrees, plain<WorktreesView, Parts::worktrees>},
    {PageID::org, plain<OrgChartView, Parts::org>},
    {PageID::relays, plain<RelaysView, Parts::relays>},
    {PageID::newSession, plain<NewSessionView, Parts::newSession>},
    {PageID::map, worldMap},
    {PageID::runSession, following<RunSessionView, &Route::runTarget, Parts::cloudPage>},
    {PageID::grid, plain<GridView, Parts::sessions>},
    {PageID::claudeSession, following<ClaudeSessionView, &Route::claudeSession, Parts::sessionPage>},
    {PageID::chat, plain<WorkspaceChatView, Parts::cloudPage>},
};

} // namespace

Child build(AppModel& model, const Route& route)
{
    return table.at(route.page)(model, route);
}

} // namespace lumvane::Pages
