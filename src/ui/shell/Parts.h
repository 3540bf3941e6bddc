#pragma once

#include "ui/agent/ApprovalCards.h"
#include "ui/conversation/ClaudeSessionView.h"
#include "ui/conversation/SideChatPanel.h"
#include "ui/map/SceneBuilder.h"
#include "ui/relays/RelaysView.h"
#include "ui/shell/CommandPalette.h"
#include "ui/shell/MenuBarExtra.h"
#include "ui/shell/SessionSearch.h"

namespace lumvane {
class AppModel;
}

// Where the window takes the model apart: what each page reads of it, and what it may do.
namespace lumvane::Parts {

// For a view that takes the model whole.
AppModel& whole(AppModel& model);

ApprovalCards::Needs approvals(AppModel& model);
SceneBuilder::Needs scene(AppModel& model);
RelaysView::Needs relays(AppModel& model);
ClaudeSessionView::Needs claudeSession(AppModel& model);
SideChatPanel::Needs sideChats(AppModel& model);
CommandPalette::Needs palette(AppModel& model);
SessionSearch::Needs search(AppModel& model);
MenuBarExtra::Needs menuBarExtra(AppModel& model);

} // namespace lumvane::Parts
