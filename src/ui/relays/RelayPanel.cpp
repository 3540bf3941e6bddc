/*
 * Shows one of two things in a column: the conversation of the open relay draft, or the recent
 * links when there is no draft. The draft held by the navigation decides which, so a click on a
 * row only sets the draft and the switch follows from that. Building either content also queues a
 * step that clears the composer's last error and finds a reader for a draft without one. The
 * composer belongs to the panel, not to the conversation that uses it.
 */
#include "ui/relays/RelayPanel.h"

#include "app/roles/Navigation.h"
#include "app/sessions/LocalSessionStore.h"
#include "ui/conversation/ConnectMessagesCard.h"
#include "ui/kit/Kit.h"
#include "ui/relays/RelayConversation.h"
#include "ui/relays/RelayEnds.h"

namespace lumvane {

RelayPanel::RelayPanel(const RelaysView::Needs& needs, const Live<QList<RelayMap::Link>>& links)
    : m_needs(needs)
    , m_links(links)
    , m_composer(needs.local, needs.tools)
{
    const auto build = [this](const std::optional<RelayDraft>& draft) -> Child {
        // Later, since it may change the draft that is being watched.
        QMetaObject::invokeMethod(this, [this] { opened(); }, Qt::QueuedConnection);
        return draft ? make<RelayConversation>(m_needs, m_composer, m_links, *draft) : recent();
    };
    setContent(this, make<Switcher>([&navigation = needs.navigation] { return navigation.relayDraft(); }, build));
}

void RelayPanel::opened()
{
    m_composer.error = std::nullopt;
    const std::optional<RelayDraft> draft = m_needs.navigation.relayDraft();
    // A draft that has a reader is left as it is. This also ends the round: setting the draft
    // below may build the content and queue this method again, and then `to` is filled.
    if (!draft || draft->to)
        return;
    const LocalSessionStore& local = m_needs.local;
    // When no default reader is found, the draft keeps only its sender.
    if (const auto target = RelayEnds::defaultTarget(local.sessions(), local.session(draft->from)))
        m_needs.navigation.setRelayDraft(RelayDraft{draft->from, target->sessionID});
}

Child RelayPanel::recent()
{
    const auto notes =
        Column{
            make<ConnectMessagesCard>(m_needs.local, m_needs.actions).visibleWhen([this] {
                return m_needs.local.needsConnecting();
            }),
            make<SectionLabel>("Recent"),
            make<Text>("No relays yet. Messages between your sessions show here, along with their answers.",
                       TextStyle::detail)
                .visibleWhen([this] { return m_links->isEmpty(); }),
        }
            .spacing(Space::group);
    auto& rows = make<KeyedList<RelayMap::Link>>(m_links, &RelayMap::Link::id, std::bind_front(&RelayPanel::row, this));
    return make<ScrollArea>(
        Column{notes, rows.spacing(Space::stacked).lazy()}.spacing(Space::group).padding(Space::block));
}

Child RelayPanel::row(const Live<RelayMap::Link>& link)
{
    const auto names = [this, link] {
        return RelayEnds::name(m_needs.local, m_needs.tools, *m_links, link->a) + " and "
            + RelayEnds::name(m_needs.local, m_needs.tools, *m_links, link->b);
    };
    // One message of the link among the waiting ids is enough. The set is fetched once per call,
    // not once per message.
    const auto waits = [this, link] {
        const QSet<QString> waiting = m_needs.local.waiting();
        return std::ranges::any_of(link->messages,
                                   [&](const Messages::Message& each) { return waiting.contains(each.id); });
    };
    const auto content =
        Column{
            Row{make<Text>(names, TextStyle::compact).semibold().lines(1), Spacer{Space::beside},
                make<Text>("Waiting", TextStyle::label).color(Theme::gold).rigid().visibleWhen(waits)}
                .spacing(Space::parts)
                .fillWidth(),
            make<Text>([link] { return link->messages.isEmpty() ? QString() : link->messages.last().body; },
                       TextStyle::detail)
                .lines(2),
        }
            .spacing(Space::tileLines)
            .padding(0, Space::parts)
            .fillWidth();
    // The link is dereferenced at the click, so the draft is made from its messages as they are
    // then, not as they were when the row was built.
    return make<Clickable>(content, [this, link] { m_needs.navigation.setRelayDraft(RelayEnds::reading(*link)); })
        .flat();
}

} // namespace lumvane
