/*
 * Shows one relay draft as a view: pickers for its two ends, the messages between them, and a
 * bottom part that depends on the state of the sessions. The draft is fixed for the life of the
 * view, so a pick, a swap or a close hands a new draft, or none, to Navigation instead of changing
 * anything here. The bottom part is worked out from the session store, so the same draft can go
 * from connect card to composer to ended note. Typed text lives in the RelayComposer under its
 * draft, not in this view.
 */
#include "ui/relays/RelayConversation.h"

#include "app/relays/RelayComposer.h"
#include "app/roles/Navigation.h"
#include "app/sessions/LocalSessionStore.h"
#include "base/Lists.h"
#include "ui/conversation/ConnectMessagesCard.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SendKey.h"
#include "ui/relays/RelayEnds.h"
#include "ui/relays/RelayMessage.h"

#include <QShortcut>

namespace lumvane {
namespace {

constexpr int inset = 14;

} // namespace

RelayConversation::RelayConversation(const RelaysView::Needs& needs, RelayComposer& composer,
                                     const Live<QList<RelayMap::Link>>& links, RelayDraft draft)
    : m_needs(needs)
    , m_composer(composer)
    , m_links(links)
    , m_draft(std::move(draft))
{
    Column{
        Row{ends(), actions()}.padding(inset),
        make<Divider>(),
        messages(),
        make<Switcher>([this] { return bottom(); }, std::bind_front(&RelayConversation::bottomView, this)),
    }
        .spacing(0)
        .attachTo(this);
}

std::optional<ClaudeSession> RelayConversation::source() const
{
    return m_needs.local.session(m_draft.from);
}

// Empty both when no target is chosen and when the store has no session for the chosen one. Code
// that must tell the two apart looks at m_draft.to first, as bottom() does.
std::optional<ClaudeSession> RelayConversation::target() const
{
    return m_draft.to ? m_needs.local.session(*m_draft.to) : std::nullopt;
}

// Reads the links at each call, so a session that ends while the view is open can still be named
// from the log.
QString RelayConversation::name(const QString& id) const
{
    return RelayEnds::name(m_needs.local, m_needs.tools, *m_links, id);
}

Options<QString> RelayConversation::options(const QString& current, bool withPerson) const
{
    Options<QString> all;
    if (withPerson)
        all.append({Messages::person, name(Messages::person)});
    // The current end may have no session in the store, or be the empty id of a target not yet
    // chosen. It gets an entry of its own, so that the picker has something to show for it.
    if (current != Messages::person && !m_needs.local.session(current))
        all.append({current, current.isEmpty() ? "Choose a session" : name(current) + " (ended)"});
    for (const ClaudeSession& session : m_needs.local.sessions())
        all.append({session.sessionID, RelayEnds::menuTitle(m_needs.tools, session)});
    return all;
}

// The order of the checks matters: the last line dereferences target(), which the line before has
// found to exist. The person has no session to look up, so a missing source counts as ended only
// when the sender is a session.
RelayConversation::Bottom RelayConversation::bottom() const
{
    if (!m_draft.to)
        return Bottom::nothing;
    if (!target() || (m_draft.from != Messages::person && !source()))
        return Bottom::endedNote;
    return m_needs.local.connected(*target()) ? Bottom::composer : Bottom::connectCard;
}

// The picker's value is the fixed end of this draft. A choice goes through the choose function,
// which builds the whole next draft, since changing one end can also change the other.
Child RelayConversation::end(const QString& label, const QString& current, bool withPerson,
                             std::function<RelayDraft(QString)> choose)
{
    const Binding<QString> chosen([current] { return current; },
                                  [=, this](const QString& id) {
                                      // Choosing the current entry again does nothing. This also
                                      // keeps the "Choose a session" entry, whose id is empty,
                                      // from becoming a target.
                                      if (id != current)
                                          m_needs.navigation.setRelayDraft(choose(id));
                                  });
    return Row{make<Text>(label, TextStyle::detail).fixedWidth(34),
               make<Picker<QString>>(label, chosen, [=, this] { return options(current, withPerson); }).fillWidth()};
}

Child RelayConversation::ends()
{
    // A session can't be both ends, so a new sender that was the target leaves the target open:
    // with A to B, choosing B as sender gives B to nobody.
    const auto from = [draft = m_draft](const QString& id) {
        return RelayDraft{id, draft.to == id ? std::nullopt : draft.to};
    };
    // Here the clash is settled the other way: with A to B, choosing A as target makes the person
    // the sender. The person is not offered as a target, because they are always the sending end.
    const auto to = [draft = m_draft](const QString& id) {
        return RelayDraft{draft.from == id ? Messages::person : draft.from, id};
    };
    return Column{end("From", m_draft.from, true, from), end("To", m_draft.to.value_or(""), false, to)}.spacing(
        Space::parts);
}

Child RelayConversation::actions()
{
    const auto close = [this] { m_needs.navigation.setRelayDraft(std::nullopt); };
    const auto open = [this] {
        if (const std::optional<ClaudeSession> session = target())
            m_needs.navigation.open(*session);
    };
    // Dereferences the target without a check, which holds because the Swap button is enabled only
    // with a target, and with a sender that is a session. Swapping with the person would make them
    // the target.
    const auto swap = [this] { m_needs.navigation.setRelayDraft(RelayDraft{*m_draft.to, m_draft.from}); };
    // The view is the shortcut's parent, so Escape stops closing the relay once the view is gone.
    new QShortcut(Qt::Key_Escape, this, close);
    return Column{
        make<Button>("Close", close).link().fontSize(TextStyle::compact.size),
        make<Button>("Open", open)
            .link()
            .fontSize(TextStyle::compact.size)
            .help([this] { return "Open " + name(m_draft.to.value_or("")); })
            .visibleWhen([this] { return target().has_value(); }),
        make<Button>("Swap", swap)
            .link()
            .fontSize(TextStyle::compact.size)
            .enabledWhen(m_draft.to && m_draft.from != Messages::person),
    }
        .spacing(Space::parts)
        .alignCenter()
        .rigid();
}

Child RelayConversation::messages()
{
    using Message = Messages::Message;
    // Without a target the key is made with an empty id, and where no link matches, the list is
    // empty.
    const auto said = [this] {
        const auto link =
            Lists::find(*m_links, &RelayMap::Link::id, RelayMap::key(m_draft.from, m_draft.to.value_or("")));
        return link ? link->messages : QList<Message>();
    };
    // A bubble counts as mine when its sender is the draft's sender, so swapping the ends also
    // swaps which messages are drawn as mine.
    const auto bubble = [this](Live<Message> message) -> Child {
        return make<RelayMessage>(m_needs.local, *message, message->from == m_draft.from,
                                  [this, from = message->from] { return name(from); });
    };
    // Either end may be the one that is answering, so both get a wake state after the messages.
    // Without a target the second is left out.
    return make<ScrollArea>(Column{make<KeyedList<Message>>(said, &Message::id, bubble).spacing(Space::group).lazy(),
                                   wakeState(m_draft.from), m_draft.to ? wakeState(*m_draft.to) : nullptr}
                                .spacing(Space::group)
                                .padding(inset))
        .followsEnd();
}

Child RelayConversation::wakeState(const QString& id)
{
    // Gives an error text only while the store holds a failure for this end, so the line goes away
    // when the store drops it.
    const auto failure = [this, id]() -> std::optional<QString> {
        const QHash<QString, QString> failures = m_needs.local.wakeFailures();
        return failures.contains(id) ? std::optional<QString>(name(id) + ": " + failures[id]) : std::nullopt;
    };
    return Column{
        Row{make<Spinner>(12),
            make<Text>([this, id] { return name(id) + " is answering"; }, TextStyle::label).color(Theme::grass)}
            .spacing(Space::parts)
            .visibleWhen([this, id] { return m_needs.local.waking().contains(id); }),
        make<ErrorLine>(failure),
    }
        .spacing(Space::group);
}

// Builds the part for what bottom() returned. The composer relies on this: it is made only when
// the draft has a target.
Child RelayConversation::bottomView(Bottom kind)
{
    const auto bar = [](const Child& content) {
        return Column{content}.padding(inset).fillWidth().fillColor(Theme::bar);
    };
    switch (kind) {
    case Bottom::endedNote:
        return bar(make<Text>("One of these sessions has ended. Choose another to send a message.", TextStyle::detail));
    case Bottom::connectCard:
        return bar(make<ConnectMessagesCard>(m_needs.local, m_needs.actions));
    case Bottom::composer:
        return bar(composer());
    case Bottom::nothing:
        break;
    }
    return nullptr;
}

Child RelayConversation::composer()
{
    // Reads and writes go by the draft, so the text belongs to this pair of ends and this
    // direction.
    const Binding<QString> text([this] { return m_composer.text(m_draft); },
                                [this](const QString& now) { m_composer.setText(m_draft, now); });
    const auto send = [this] { m_composer.send(m_draft); };
    // The target can end while the composer still stands, so it is looked up anew and the caption
    // is empty when it is gone.
    const auto delivery = [this] {
        return target() ? RelayEnds::delivery(m_needs.local, m_needs.tools, *target(), source()) : QString();
    };
    // Only the draft's target is dereferenced here, not its session, so the placeholder still has
    // a name after the session ends.
    auto& field = make<TextArea>([this] { return "Message " + name(*m_draft.to); }, text);
    const Stack composer = Column{
        Row{field.plain().lines(3, 8).fontSize(TextStyle::body.size).focused().onSubmit(send)}.messageField(),
        make<Text>(delivery, TextStyle::caption),
        make<ErrorLine>(m_composer.error),
        Row{
            make<Button>("Add its last reply", [this] { m_composer.addLastReply(m_draft); })
                .help([this] { return "Add the last thing " + name(m_draft.from) + " said"; })
                .visibleWhen(m_draft.from != Messages::person),
            Spacer{},
            make<Button>("Send", send).actsAtOnce().primary().enabledWhen([this] {
                return m_composer.canSend(m_draft);
            }),
        },
    };
    // The send key, the field's own submit and the Send button share one function, so all three
    // act on the same draft.
    SendKey::attach(composer.widget(), &field, send);
    return composer;
}

} // namespace lumvane
