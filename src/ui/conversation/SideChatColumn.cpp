#include "ui/conversation/SideChatColumn.h"

#include "app/AppModel.h"
#include "app/SideChatStore.h"
#include "ui/conversation/SideChatPanel.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

bool supported(const std::optional<ClaudeSession>& session)
{
    return session && SideChat::supports(*session);
}

} // namespace

Child sideChatColumn(AppModel& model, const OptionalSession& session)
{
    const auto shown = [=, &model] {
        return model.side().shown && supported(session()) ? QList{*session()} : QList<ClaudeSession>();
    };
    const auto column = [&model](Live<ClaudeSession> about) -> Child {
        return make<SideColumn>(make<SideChatPanel>(model, about), model.side().width, 300, 620);
    };
    return make<KeyedList<ClaudeSession>>(shown, &ClaudeSession::sessionID, column).horizontal();
}

Child sideChatButton(AppModel& model, const OptionalSession& session)
{
    const auto toggle = [=, &side = model.side()] {
        if (side.shown)
            side.shown = false;
        else if (session())
            side.show(*session());
    };
    return make<HeaderButton>("Side chat", HeaderIcon::chat, toggle)
        .help("Ask about this session without interrupting it")
        .keys(Command::sideChat)
        .selected(model.side().shown)
        .visibleWhen([session] { return supported(session()); });
}

QList<SelectionAction> sideChatActions(AppModel& model, const OptionalSession& session)
{
    const auto ask = [=, &model](const QString& text) {
        if (session())
            model.side().quote(text, *session());
    };
    if (!supported(session()))
        return {};
    return {{"Ask in side chat", HeaderIcon::chat, ask}};
}

} // namespace lumvane
