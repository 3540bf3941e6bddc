#pragma once

#include "app/sessions/ConversationStore.h"
#include "ui/conversation/SessionBubble.h"
#include "ui/conversation/SessionPageNeeds.h"

namespace lumvane {

class RowList;
class ScrollArea;

// The live conversation of an outside session: its newest lines and its plan. It follows new lines unless the user has
// scrolled away, and keeps `suggestion` at the reply that the page's composer might offer.
class SessionConversation : public View {
public:
    SessionConversation(const SessionPageNeeds& needs, const Live<ClaudeSession>& session,
                        const Binding<std::optional<QString>>& suggestion, const ConversationEnvironment& environment);

private:
    using Line = ConversationLines::Line;

    void followLines();
    QList<SessionBubble::Item> items() const;
    std::optional<QString> lineToAnswer() const;
    Child header();
    Child bubble(const Live<SessionBubble::Item>& item, const ConversationEnvironment& environment);
    Child plan();
    void showEarlier();

    static constexpr qsizetype linesAtATime = 80;

    SessionPageNeeds m_needs;
    Live<ClaudeSession> m_session;
    ConversationStore m_store;
    Live<qsizetype> m_shown{linesAtATime};
    Live<ConversationLines> m_lines;
    qsizetype m_sent = 0; // messages from the person
    ScrollArea* m_scroll;
    RowList* m_bubbles;
};

} // namespace lumvane
