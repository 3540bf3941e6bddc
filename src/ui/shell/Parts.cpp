/*
 * Each function picks from the AppModel the stores and roles that one view may use, and returns
 * them as that view's parameter struct. Nothing is kept here, and a view's reach can be read off
 * its function. Views that list or open sessions build on the bundle from sessions() and add to
 * it. Where a view needs a single figure or step of a role, it gets a lambda instead of the role.
 */
#include "ui/shell/Parts.h"

#include "app/AppModel.h"
#include "app/roles/Attention.h"
#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"
#include "app/roles/WelcomeFlow.h"

namespace lumvane::Parts {

// Designated initializers must follow the order in which the struct declares its members, here and
// below. Moving a member in a struct means moving it here too.
ApprovalCards::Needs approvals(AppModel& model)
{
    return {.approvals = model.approvals(),
            .runtime = model.runtime(),
            .local = model.local(),
            .tools = model.tools(),
            .navigation = model.navigation(),
            .attention = model.attention()};
}

// This holds stores only. The world map also needs to navigate and to start sessions, and Pages
// passes it those two separately.
SceneBuilder::Needs scene(AppModel& model)
{
    return {.runtime = model.runtime(),
            .local = model.local(),
            .tools = model.tools(),
            .map = model.map(),
            .cloud = model.cloud()};
}

RelaysView::Needs relays(AppModel& model)
{
    return {
        .local = model.local(), .tools = model.tools(), .navigation = model.navigation(), .actions = model.actions()};
}

// The terminal page and the Claude session page are both built from this, so a store added here
// reaches both.
SessionPageNeeds sessionPage(AppModel& model)
{
    return {.runtime = model.runtime(),
            .local = model.local(),
            .tools = model.tools(),
            .side = model.side(),
            .sendQueue = model.sendQueue(),
            .browser = model.browser(),
            .cloud = model.cloud(),
            .navigation = model.navigation(),
            .starter = model.starter(),
            .actions = model.actions()};
}

// All five of these are also in sessionPage(), but the panel gets no starter, send queue or user
// actions.
SideChatPanel::Needs sideChats(AppModel& model)
{
    return {.side = model.side(),
            .local = model.local(),
            .tools = model.tools(),
            .cloud = model.cloud(),
            .navigation = model.navigation()};
}

CommandPalette::Needs palette(AppModel& model)
{
    return {sessions(model), model.cloud()};
}

MenuBarExtra::Needs menuBarExtra(AppModel& model)
{
    return {.runtime = model.runtime(), .remote = model.remote(), .keepAwake = model.keepAwake()};
}

// The common core: the palette, sidebar, org chart, project page and new-session page extend it,
// while the home page, the grid and the session search take it as it is. A change here reaches all
// of them.
SessionNeeds sessions(AppModel& model)
{
    return {.runtime = model.runtime(),
            .tools = model.tools(),
            .local = model.local(),
            .navigation = model.navigation(),
            .starter = model.starter(),
            .actions = model.actions()};
}

Sidebar::Needs sidebar(AppModel& model)
{
    // The inner braces fill a nested struct with the same two parts as the palette's. The count is
    // a function, so that the sidebar asks for the present number each time and isn't left with
    // the one from its construction.
    return {
        {sessions(model), model.cloud()}, model.folderSizes(), [&model] { return model.attention().needsYouCount(); }};
}

WelcomeView::Needs welcome(AppModel& model)
{
    return {.runtime = model.runtime(),
            .tools = model.tools(),
            .cloud = model.cloud(),
            .remote = model.remote(),
            .finish = [&model](const QList<FoundProject>& projects, const std::optional<QString>& tool) {
                // The welcome flow is looked up when the view finishes, not when it is built. The
                // view can end the flow through this but gets no other hold on it. The lambda
                // refers to the model, which must outlive the view.
                model.welcome().finish(projects, tool);
            }};
}

// Of the attention role, the settings get `onRaise` alone, not the role itself as the approval
// cards do.
SettingsView::Needs settingsView(AppModel& model)
{
    return {.runtime = model.runtime(),
            .local = model.local(),
            .cloud = model.cloud(),
            .backend = model.backend(),
            .approvals = model.approvals(),
            .keepAwake = model.keepAwake(),
            .remote = model.remote(),
            .updater = model.updater(),
            .navigation = model.navigation(),
            .actions = model.actions(),
            .onRaise = model.attention().onRaise};
}

// Shared by the pages for cloud agents, computers, cloud sessions, sessions to run on a computer,
// and the workspace chat. None of them gets the local runtime or the local sessions from it.
CloudNeeds cloudPage(AppModel& model)
{
    return {.cloud = model.cloud(),
            .navigation = model.navigation(),
            .starter = model.starter(),
            .actions = model.actions()};
}

AddAgentsSheet::Needs addAgents(AppModel& model)
{
    return {.cloud = model.cloud(),
            .runtime = model.runtime(),
            .navigation = model.navigation(),
            .actions = model.actions()};
}

OrgChartView::Needs org(AppModel& model)
{
    return {sessions(model), model.cloud()};
}

WorktreesView::Needs worktrees(AppModel& model)
{
    return {.runtime = model.runtime(),
            .tools = model.tools(),
            .local = model.local(),
            .folderSizes = model.folderSizes(),
            .navigation = model.navigation()};
}

// These are matched by position, not by name, so their order must stay that of ProjectView::Needs.
ProjectView::Needs project(AppModel& model)
{
    return {sessions(model), model.cleanups(), model.folderSizes()};
}

ToolsView::Needs tools(AppModel& model)
{
    return {.runtime = model.runtime(), .tools = model.tools(), .local = model.local(), .actions = model.actions()};
}

SkillsView::Needs skills(AppModel& model)
{
    return {.tools = model.tools(), .local = model.local(), .navigation = model.navigation()};
}

NewSessionView::Needs newSession(AppModel& model)
{
    return {sessions(model), model.cloud()};
}

// The tool and the folder are members of the starter, passed by themselves beside it.
NewAgentSheet::Needs newAgent(AppModel& model)
{
    return {.runtime = model.runtime(),
            .tools = model.tools(),
            .starter = model.starter(),
            .tool = model.starter().newSessionTool,
            .folder = model.starter().newSessionFolder};
}

} // namespace lumvane::Parts
