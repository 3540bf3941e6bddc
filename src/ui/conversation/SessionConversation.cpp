#include "ui/conversation/SessionConversation.h"

#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Names.h"
#include "base/Settings.h"
#include "core/setup/CodingAgent.h"
#include "ui/conversation/ChatNote.h"
#include "ui/conversation/PlanCard.h"
#include "ui/conversation/SessionActions.h"
#include "ui/kit/Kit.h"

#include <QScrollBar>

namespace lumvane {

using Item = SessionBubble::Item;

namespace {

// A session that a message came from or went to goes by the name that every view gives it now, not by the one that the
// log took down when the message was written.
QList<Messages::Message> withNamesNow(const SessionPageNeeds& needs, QList<Messages::Message> messages)
{
    for (Messages::Message& message : messages) {
        if (const auto from = needs.local.session(message.from))
            message.fromName = needs.tools.title(*from);
        if (const auto to = needs.local.session(message.to))
            message.toName = needs.tools.title(*to);
    }
    return messages;
}

} // namespace

SessionConversation::SessionConversation(const SessionPageNeeds& needs, const Live<ClaudeSession>& session,
                                         const Binding<std::optional<QString>>& suggestion,
                                         const ConversationEnvironment& environment)
    : m_needs(needs)
    , m_session(session)
    , m_store(*session, needs.cloud)
{
    m_bubbles = &make<KeyedList<Item>>([this] { return items(); }, &Item::id,
                                       [=, this](Live<Item> item) { return bubble(item, environment); })
                     .spacing(Space::stacked);
    m_scroll = readingColumn(Column{header(), m_bubbles, plan()}.spacing(Space::stacked), 728, 16).followsEnd();
    setContent(this, m_scroll);

    // Read while on screen; a reply is asked for afresh each time it comes back.
    Widgets::onEvent(this, [this](QEvent* event) {
        if (event->type() == QEvent::Show) {
            m_store.start(*m_session);
            if (lineToAnswer())
                m_store.guess();
        } else if (event->type() == QEvent::Hide) {
            m_store.stop();
        }
        return false;
    });
    watch(this, [this] { followLines(); });
    onChange(
        this, [this] { return lineToAnswer(); },
        [this](const std::optional<QString>& line) { line ? m_store.guess() : m_store.forgetGuess(); });
    // After every read too: the composer may have put the suggestion away meanwhile.
    onChange(
        this, [this] { return std::pair(m_store.reads(), m_store.suggestion()); },
        [=](const auto& now) {
            if (suggestion() != now.second)
                suggestion.set(now.second);
        });
}

void SessionConversation::followLines()
{
    const QString id = m_session->sessionID;
    const ConversationPage page = m_store.page().value_or(ConversationPage());
    const QList<Messages::Message> messages = withNamesNow(m_needs, m_needs.local.conversation(id));
    const ConversationLines now = ConversationLines::newest(*m_shown, page, messages, id);
    untracked([&] {
        // Not by the last line: a message's time is in whole seconds, and may put it before the agent's newest.
        const qsizetype sent = std::ranges::count(messages, Messages::person, &Messages::Message::from);
        if (std::exchange(m_sent, sent) < sent)
            m_scroll->scrollToEnd();
        m_lines.set(now);
    });
}

QList<Item> SessionConversation::items() const
{
    const QSet<QString> waiting = m_needs.local.waiting();
    const QList<Line> lines = m_lines->lines;
    const auto lastOwn = std::find_if(lines.rbegin(), lines.rend(), std::mem_fn(&Line::isOwnMessage));
    // A session woken by a turn of ours takes the message itself, so it never waits for the person's own go-ahead.
    const bool offers = lastOwn != lines.rend() && !CodingAgent::of(m_session->tool).wokenByTurn;
    const QString offered = offers ? lastOwn->id : QString();
    QList<Item> items;
    for (const Line& line : lines) {
        const bool waits = line.message && waiting.contains(line.id);
        // The composer lists those of the person.
        if (!waits || !line.mine)
            items.append({line, waits, line.isOwnMessage() && line.id == offered});
    }
    return items;
}

std::optional<QString> SessionConversation::lineToAnswer() const
{
    const std::optional<ConversationPage> page = m_store.page();
    if (!settings().suggestAnswers() || m_session->activity() != ClaudeSession::Activity::idle || !page
        || page->suggestion || m_lines->lines.isEmpty())
        return std::nullopt;
    const Line& last = m_lines->lines.last();
    return last.mine || last.label ? std::nullopt : std::optional(last.id);
}

Child SessionConversation::header()
{
    const auto note = [this]() -> QString {
        const std::optional<ConversationPage> page = m_store.page();
        if (!page || m_lines->hasEarlier)
            return {};
        if (page->entries.isEmpty() && m_lines->lines.isEmpty())
            return "No messages yet. What you and " + Names::shown(m_needs.tools.title(*m_session))
                + " say shows here.";
        return page->hasEarlier ? "Earlier messages are in " + m_session->whereLabel() + u'.' : QString();
    };
    return Column{
        Row{make<Spinner>()}.padding(0, Space::page, 0, 0).visibleWhen([this] { return !m_store.page(); }),
        make<Button>("Show earlier messages", [this] { showEarlier(); }).visibleWhen([this] {
            return m_store.page() && m_lines->hasEarlier;
        }),
        make<ChatNote>(note).visibleWhen([note] { return !note().isEmpty(); }),
    }
        .alignCenter()
        .fillWidth();
}

// The line that was the first shown goes to the top, so that the lines the user was reading stay in sight.
void SessionConversation::showEarlier()
{
    const std::optional<QString> first = m_lines->lines.isEmpty() ? std::nullopt : std::optional(m_lines->lines[0].id);
    m_shown.set(*m_shown + linesAtATime);
    QMetaObject::invokeMethod(
        this,
        [this, first] {
            const QWidget* row = first ? m_bubbles->row(*first) : nullptr;
            if (!row)
                return;
            m_scroll->reveal(row); // lays the column out
            QScrollBar* bar = m_scroll->verticalScrollBar();
            bar->setValue(bar->value() + row->mapTo(m_scroll->viewport(), QPoint()).y());
        },
        Qt::QueuedConnection);
}

Child SessionConversation::bubble(const Live<Item>& item, const ConversationEnvironment& environment)
{
    const auto unsend = [=, this] {
        if (item->line.message)
            m_needs.local.takeBack(*item->line.message);
    };
    const auto sendThere = [=, this] {
        unsend();
        pasteInItsWindow(m_needs, *m_session, item->line.text);
    };
    return make<SessionBubble>(m_needs.cloud, item, environment, unsend, sendThere);
}

Child SessionConversation::plan()
{
    const auto current = [this] {
        const std::optional<SessionPlan> plan = m_store.page().value_or(ConversationPage()).plan;
        return plan && !plan->steps.isEmpty() ? plan : std::nullopt;
    };
    return make<IfPresent<SessionPlan>>(
        current, [this](Live<SessionPlan> plan) -> Child { return make<PlanCard>(plan, m_session); });
}

} // namespace lumvane
