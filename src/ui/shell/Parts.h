/*
 * Declares one function per view or family of views, each taking the whole AppModel and returning
 * just the parts that the view is built from. Pages, Sheets and RootView call them, so that the
 * views themselves needn't know the AppModel. Most return types are nested in a view's class, and
 * a nested type can't be declared ahead, which is why the views' headers are included here.
 */
#pragma once

#include "app/cloud/CloudNeeds.h"
#include "ui/agent/ApprovalCards.h"
#include "ui/cloud/AddAgentsSheet.h"
#include "ui/conversation/SessionPageNeeds.h"
#include "ui/conversation/SideChatPanel.h"
#include "ui/map/SceneBuilder.h"
#include "ui/org/OrgChartView.h"
#include "ui/projects/ProjectView.h"
#include "ui/projects/WorktreesView.h"
#include "ui/relays/RelaysView.h"
#include "ui/setup/SettingsView.h"
#include "ui/setup/ToolsView.h"
#include "ui/setup/WelcomeView.h"
#include "ui/shell/CommandPalette.h"
#include "ui/shell/MenuBarExtra.h"
#include "ui/shell/SessionSearch.h"
#include "ui/sidebar/SessionNeeds.h"
#include "ui/sidebar/Sidebar.h"
#include "ui/skills/SkillsView.h"
#include "ui/start/NewAgentSheet.h"
#include "ui/start/NewSessionView.h"

namespace lumvane {
// A declaration is enough for the references below. Parts.cpp includes the full class.
class AppModel;
}

// Where the window takes the model apart: what each page reads of it, and what it may do.
namespace lumvane::Parts {

// Many of these are passed as `auto` template arguments in Pages and Sheets, so they must keep the
// single AppModel& parameter and must not be overloaded.
ApprovalCards::Needs approvals(AppModel& model);
SceneBuilder::Needs scene(AppModel& model);
RelaysView::Needs relays(AppModel& model);
SessionPageNeeds sessionPage(AppModel& model);
SideChatPanel::Needs sideChats(AppModel& model);
CommandPalette::Needs palette(AppModel& model);
MenuBarExtra::Needs menuBarExtra(AppModel& model);
SessionNeeds sessions(AppModel& model);
Sidebar::Needs sidebar(AppModel& model);
WelcomeView::Needs welcome(AppModel& model);
SettingsView::Needs settingsView(AppModel& model);
CloudNeeds cloudPage(AppModel& model);
AddAgentsSheet::Needs addAgents(AppModel& model);
OrgChartView::Needs org(AppModel& model);
WorktreesView::Needs worktrees(AppModel& model);
ProjectView::Needs project(AppModel& model);
ToolsView::Needs tools(AppModel& model);
SkillsView::Needs skills(AppModel& model);
NewSessionView::Needs newSession(AppModel& model);
NewAgentSheet::Needs newAgent(AppModel& model);

} // namespace lumvane::Parts
