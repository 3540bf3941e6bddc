#include "ui/shell/Parts.h"

#include "app/AppModel.h"

namespace lumvane::Parts {

AppModel& whole(AppModel& model)
{
    return model;
}

ApprovalCards::Needs approvals(AppModel& model)
{
    return {.approvals = model.approvals(),
            .runtime = model.runtime(),
            .local = model.local(),
            .tools = model.tools(),
            .navigation = model};
}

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
    return {.local = model.local(), .tools = model.tools(), .navigation = model, .actions = model};
}

ClaudeSessionView::Needs claudeSession(AppModel& model)
{
    return {.runtime = model.runtime(),
            .local = model.local(),
            .tools = model.tools(),
            .side = model.side(),
            .sendQueue = model.sendQueue(),
            .browser = model.browser(),
            .cloud = model.cloud(),
            .navigation = model,
            .actions = model};
}

SideChatPanel::Needs sideChats(AppModel& model)
{
    return {.side = model.side(),
            .local = model.local(),
            .tools = model.tools(),
            .cloud = model.cloud(),
            .navigation = model};
}

CommandPalette::Needs palette(AppModel& model)
{
    return {.runtime = model.runtime(),
            .local = model.local(),
            .tools = model.tools(),
            .cloud = model.cloud(),
            .navigation = model};
}

SessionSearch::Needs search(AppModel& model)
{
    return {.runtime = model.runtime(),
            .local = model.local(),
            .tools = model.tools(),
            .navigation = model,
            .actions = model};
}

MenuBarExtra::Needs menuBarExtra(AppModel& model)
{
    return {.runtime = model.runtime(), .remote = model.remote(), .keepAwake = model.keepAwake()};
}

} // namespace lumvane::Parts
