/*
 * Supplies three ways to side chats about the current session: a column, a header button and an
 * action on selected text. They meet in the side chat store, where the button and the action make
 * changes and the column reads whether to show and how wide.
 */
#include "ui/conversation/SideChatColumn.h"

#include "app/sessions/SideChatStore.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

bool supported(const std::optional<ClaudeSession>& session)
{
    return session && SideChat::supports(*session);
}

} // namespace

Child sideChatColumn(const SideChatPanel::Needs& needs, const OptionalSession& session)
{
    // A list of one session or none. Keyed by session id, a change within the session keeps its
    // key, while another session has its own.
    const auto shown = [=, &side = needs.side] {
        return side.shown && supported(session()) ? QList{*session()} : QList<ClaudeSession>();
    };
    const auto column = [needs](Live<ClaudeSession> about) -> Child {
        return make<SideColumn>(make<SideChatPanel>(needs, about), needs.side.width, 300, 620);
    };
    return make<KeyedList<ClaudeSession>>(shown, &ClaudeSession::sessionID, column).horizontal();
}

Child sideChatButton(SideChatStore& side, const OptionalSession& session)
{
    // Closing comes first and needs no session; opening without one does nothing.
    const auto toggle = [=, &side] {
        if (side.shown)
            side.shown = false;
        else if (session())
            side.show(*session());
    };
    return make<HeaderButton>("Side chat", HeaderIcon::chat, toggle)
        .help("Ask about this session without interrupting it")
        .keys(Command::sideChat)
        .selected(side.shown)
        .visibleWhen([session] { return supported(session()); });
}

QList<SelectionAction> sideChatActions(SideChatStore& side, const OptionalSession& session)
{
    // Asked again on use, as the session may have gone since the action was offered.
    const auto ask = [=, &side](const QString& text) {
        if (session())
            side.quote(text, *session());
    };
    if (!supported(session()))
        return {};
    return {{"Ask in side chat", HeaderIcon::chat, ask}};
}

} // namespace lumvane
