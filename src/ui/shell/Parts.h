#pragma once

#include "ui/agent/ApprovalCards.h"
#include "ui/conversation/ClaudeSessionView.h"
#include "ui/conversation/SideChatPanel.h"
#include "ui/map/SceneBuilder.h"
#include "ui/relays/RelaysView.h"

namespace lumvane {
class AppModel;
}

// Where the window takes the model apart: what each page reads of it, and what it may do.
namespace lumvane::Parts {

ApprovalCards::Needs approvals(AppModel& model);
SceneBuilder::Needs scene(AppModel& model);
RelaysView::Needs relays(AppModel& model);
ClaudeSessionView::Needs claudeSession(AppModel& model);
SideChatPanel::Needs sideChats(AppModel& model);

} // namespace lumvane::Parts
