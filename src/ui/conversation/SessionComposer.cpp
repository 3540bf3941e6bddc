/*
 * Chooses the way in which a person's text reaches an outside session. A session that takes typing
 * only, and whose terminal is hosted here, gets the terminal's message bar; otherwise there is a
 * chat field, and `send` passes its text to a side chat, the inbox or the clipboard. Messages
 * still in the inbox are listed from the local store, and each action on one looks it up again by
 * id, since the session may have taken it after it was listed. Both inputs work on the same draft
 * and suggestion.
 */
#include "ui/conversation/SessionComposer.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/sessions/SendQueue.h"
#include "app/sessions/SessionWindow.h"
#include "app/sessions/SideChatStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "core/agents/RuntimeStore.h"
#include "ui/conversation/TerminalMessageBar.h"
#include "ui/kit/ChatField.h"
#include "ui/kit/Kit.h"

namespace lumvane {

using Message = Messages::Message;

SessionComposer::SessionComposer(const SessionPageNeeds& needs, const Live<ClaudeSession>& session,
                                 const Live<QString>& draft, const Live<std::optional<QString>>& suggestion,
                                 const Value<Completions>& completions)
    : m_needs(needs)
    , m_session(session)
    , m_draft(draft)
    , m_suggestion(suggestion)
{
    // Decides for both children, so that one of them shows at a time: the bar when it gives a
    // terminal, the field when it gives none.
    const auto typedInto = [this] { return m_session->takesTypingOnly() ? terminal() : std::nullopt; };
    const auto bar = [this](Live<RuntimeTerminal> ours) -> Child {
        return make<TerminalMessageBar>(TerminalMessageBar::Needs{m_needs.runtime, m_needs.sendQueue, m_needs.tools},
                                        ours, m_suggestion, m_draft);
    };
    Column{make<IfPresent<RuntimeTerminal>>(typedInto, bar),
           Row{field(completions)}.alignCenter().visibleWhen([=] { return !typedInto(); })}
        .attachTo(this);
}

std::optional<RuntimeTerminal> SessionComposer::terminal() const
{
    return m_needs.runtime.host(m_session->sessionID);
}

// Needs both tests, as the conversation also holds messages already taken and those of others. Of
// a waiting one from the person, a taken one from the person and a waiting one from another
// session, only the first is kept.
QList<Message> SessionComposer::queued() const
{
    const QSet<QString> waiting = m_needs.local.waiting();
    return Lists::filtered(m_needs.local.conversation(m_session->sessionID), [&](const Message& message) {
        return message.from == Messages::person && waiting.contains(message.id);
    });
}

// A hosted terminal counts like a working session, even while it is idle; only without either does
// it matter whether the store can wake the session.
QString SessionComposer::queueNote() const
{
    if (terminal() || m_session->activity() == ClaudeSession::Activity::working)
        return "Goes in at its next step";
    return m_needs.local.wakes(*m_session) ? "Starting a turn for it" : "Goes in when it next works";
}

// Also false when the message has left the queue before the store is asked. Callers may use the
// text again only on true.
bool SessionComposer::takeBack(const QString& messageID)
{
    const std::optional<Message> message = Lists::find(queued(), &Message::id, messageID);
    return message && m_needs.local.takeBack(*message);
}

void SessionComposer::sendNow(const QString& messageID)
{
    const std::optional<Message> message = Lists::find(queued(), &Message::id, messageID);
    if (!message)
        return;
    if (const std::optional<RuntimeTerminal> ours = terminal()) {
        // Taken back before it is typed: a message that the session has just read from its inbox
        // must not reach it again through the terminal.
        if (m_needs.local.takeBack(*message))
            m_needs.sendQueue.sendNow(message->body, ours->address);
        return;
    }
    Clipboard::copy(message->body);
    m_needs.actions.attempt(m_needs.local.sendInItsWindow(*message, *m_session));
}

void SessionComposer::send()
{
    // Put away before the attempt, so it is gone even when sending fails.
    m_suggestion.set(std::nullopt);
    // The draft is emptied last, so a failure thrown on the way leaves the text in the field. A
    // draft of only spaces for a session that takes typing only throws here and stays as it was.
    m_needs.actions.attempt([this] {
        const ClaudeSession session = *m_session;
        // Looked for before the other ways. If the session does not support side chats, the draft
        // goes on as an ordinary message.
        const std::optional<QString> question = SideChat::question(*m_draft);
        if (question && SideChat::supports(session))
            m_needs.side.command(*question, session);
        else if (!session.takesTypingOnly())
            m_needs.local.send(*m_draft, session);
        else if (m_draft->trimmed().isEmpty())
            throw Failure("Write a message first.");
        else {
            // The person pastes it there.
            Clipboard::copy(*m_draft);
            m_needs.actions.attempt(SessionWindow::showToPaste(session, m_needs.tools.title(session)));
        }
        m_draft.set({});
    });
}

Child SessionComposer::queue()
{
    using Entry = QueuedMessages::Entry;
    // Wraps an action so that it gets the text only once the message is really withdrawn. Without
    // this, editing could put into the draft a text that the session already has.
    const auto takenBack = [this](std::function<void(const QString&)> use) {
        return [=, this](const Entry& entry) {
            if (takeBack(entry.id))
                use(entry.text);
        };
    };
    // The failure and busy states below concern typing into a terminal; without one, the queue
    // reports no failure and is never busy.
    SendQueue& typing = m_needs.sendQueue;
    return make<QueuedMessages>(QueuedMessages::Content{
        .entries =
            [this] { return Lists::mapped(queued(), [](const Message& one) { return Entry{one.id, one.body}; }); },
        .note = [this] { return queueNote(); },
        .sendNow = [this](const Entry& entry) { sendNow(entry.id); },
        .sendNowLabel = [this] { return terminal() ? "Send now" : "Send in its window"; },
        .sendNowHelp =
            [this] {
                return terminal() ? "Stop its current turn and send this at once"
                                  : "Copy it and open the window it runs in, to paste and send it there";
            },
        .edit = takenBack([this](const QString& text) { m_draft.set(QueuedMessages::takenBack(text, *m_draft)); }),
        .remove = [this](const Entry& entry) { takeBack(entry.id); },
        .failure = [this, &typing] { return terminal() ? typing.failure(terminal()->address) : std::nullopt; },
        .busy = [this, &typing] { return terminal() && typing.sending(terminal()->address); },
    });
}

Child SessionComposer::field(const Value<Completions>& completions)
{
    const auto hint = [this] {
        return m_session->toolName() + " runs in " + m_session->whereLabel()
            + ", so Lumvane copies what you write and opens it there to paste. Move it to Lumvane to send from here.";
    };
    // Chosen once, when the field is built: a session that takes typing only gets the hint about
    // pasting in place of the inbox queue.
    return Column{
        m_session->takesTypingOnly() ? make<Text>(hint, TextStyle::caption) : queue(),
        make<ChatField>([this] { return "Message " + Names::shown(m_needs.tools.title(*m_session)); }, m_draft,
                        [this] { send(); })
            .suggestion(m_suggestion)
            .completions(completions)
            .disabled([this] { return !m_needs.local.connected(*m_session); }),
    }
        .padding(Space::cards, Space::group)
        .maxWidth(760);
}

} // namespace lumvane
