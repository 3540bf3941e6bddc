#include "app/sessions/LocalSessionStore.h"
#include "app/sessions/SessionWindow.h"
#include "base/Lists.h"
#include "base/LoginEnvironment.h"
#include "base/Names.h"
#include "base/Settings.h"
#include "base/Strings.h"
#include "base/ThreadRule.h"
#include "base/Watch.h"
#include "core/hooks/CodexWake.h"
#include "core/hooks/Relay.h"
#include "core/setup/CodingAgent.h"
#include "core/transcripts/Transcripts.h"

namespace lumvane {
namespace {

constexpr qint64 hourSeconds = 3600;
// Two agents that answer each other would otherwise never stop.
constexpr int mostWakesPerHour = 12;
constexpr Duration codexTurnTimeout = 30min;
constexpr Duration turnCheckInterval = 1s;

// Whether any of the messages still waits in its inbox, which a worker looks at.
Task<bool> anyUnread(QList<Messages::Message> messages)
{
    return background([messages] { return std::ranges::any_of(messages, Messages::waiting); });
}

} // namespace

bool LocalSessionStore::wakeCodex() const
{
    return settings().wakeCodexForMessages();
}

void LocalSessionStore::setWakeCodex(bool wake)
{
    settings().wakeCodexForMessages.setValue(wake);
    refresh();
}

bool LocalSessionStore::wakes(const ClaudeSession& session) const
{
    return wakeCodex() && !session.takesTypingOnly() && connected(session)
        && (CodingAgent::of(session.tool).wokenByTurn || hosted().contains(session.sessionID));
}

void LocalSessionStore::wakeWaiting()
{
    const QDateTime hourAgo = m_clock().addSecs(-hourSeconds);
    const QSet<QString> unread = waiting();
    QMap<QString, QList<Message>> byRecipient;
    for (const Message& message : messages()) {
        if (unread.contains(message.id) && !m_tried.contains(message.id) && message.at > hourAgo)
            byRecipient[message.to].append(message);
    }

    for (const QList<Message>& group : std::as_const(byRecipient)) {
        const QString id = group.first().to;
        const auto recipient = session(id);
        if (!recipient || waking().contains(id) || !wakes(*recipient)
            || recipient->activity() != ClaudeSession::Activity::idle)
            continue;
        for (const Message& message : group)
            m_tried.insert(message.id);
        m_scope.launch(wake(*recipient, group), [this, id](const QString& sentence) { setWakeFailure(id, sentence); });
    }
}

void LocalSessionStore::countWake(const QString& sessionID)
{
    const QDateTime now = m_clock();
    QList<QDateTime>& times = m_wakeTimes[sessionID];
    times.removeIf([&](const QDateTime& time) { return time <= now.addSecs(-hourSeconds); });
    if (times.size() >= mostWakesPerHour) {
        throw Failure("Lumvane started " + QString::number(mostWakesPerHour)
                      + " turns on it this hour, so this message waits until it next works.");
    }
    times.append(now);
}

// The prompt holds no message: the session's hook hands its inbox over when the turn starts.
Task<> LocalSessionStore::wake(ClaudeSession session, QList<Message> answering)
{
    const QString id = session.sessionID;
    countWake(id);
    modify(m_wakeFailures, [&](auto& failures) { failures.remove(id); });
    QStringList names = Lists::mapped(answering, &Message::fromName);
    names.removeDuplicates();
    if (!CodingAgent::of(session.tool).wokenByTurn)
        co_return co_await typeOnceEmpty(session, Relay::wakeNotice(names), answering);

    modify(m_waking, [&](auto& waking) { waking.insert(id, names); });
    try {
        co_await carryBack(co_await m_scope(codexTurn(session, Relay::wakePrompt(names), answering)), session,
                           answering);
    } catch (const Failure& failure) {
        setWakeFailure(id, describe(failure));
    }
    modify(m_waking, [&](auto& waking) { waking.remove(id); });
    refresh();
}

Task<QString> LocalSessionStore::codexTurn(ClaudeSession session, QString text, QList<Message> answering)
{
    const Environment login = co_await m_scope(environment());
    std::exception_ptr failed;
    try {
        co_return co_await m_scope(CodexWake::turn(session, text, login, codexTurnTimeout, m_scope.token()));
    } catch (const Failure&) {
        failed = std::current_exception();
    }
    if (!hosted().contains(session.sessionID) || !co_await m_scope(anyUnread(answering)))
        std::rethrow_exception(failed);
    // A Codex without a server, as we start it, lets no second process into its conversation. But we can type to it.
    co_await m_scope(typeOnceEmpty(session, text, answering));
    co_return co_await m_scope(typedAnswer(session.sessionID, answering));
}

// What the user has typed in the session's input line stays theirs: the text waits until that line is empty. A wake
// is no longer needed once a turn of the user's own has taken the messages.
Task<> LocalSessionStore::typeOnceEmpty(ClaudeSession session, QString text, QList<Message> answering,
                                        RuntimeStore::Words words)
{
    const QDateTime deadline = m_clock().addSecs(hourSeconds);
    while (!co_await m_scope(prompt(session, text, words))) {
        if (m_clock() >= deadline)
            throw Failure("Its input line has held a draft for an hour, so nothing was typed there.");
        co_await m_scope.delay(turnCheckInterval);
        if (!answering.isEmpty() && !co_await m_scope(anyUnread(answering)))
            co_return;
    }
}

// The hook marks the session busy before it takes the inbox, so one that is idle after that has ended the turn.
Task<QString> LocalSessionStore::typedAnswer(QString sessionID, QList<Message> answering)
{
    const QDateTime deadline = m_clock().addMSecs(codexTurnTimeout.count());
    while (m_clock() < deadline && session(sessionID)) {
        co_await m_scope.delay(turnCheckInterval);
        if (co_await m_scope(anyUnread(answering)))
            continue;
        co_await m_scope(poll());
        const auto current = session(sessionID);
        if (!current || current->activity() != ClaudeSession::Activity::idle)
            continue;
        if (const auto reply = co_await m_scope(background([current] { return Transcripts::lastReply(*current); })))
            co_return QString(*reply);
        break;
    }
    throw Failure("Codex didn't answer.");
}

Task<> LocalSessionStore::carryBack(QString answer, ClaudeSession from, QList<Message> answered)
{
    QSet<QString> served;
    for (const Message& message : answered) {
        if (served.contains(message.from))
            continue;
        served.insert(message.from);
        std::function<void()> write;
        if (message.from == Messages::person) {
            write = [from = named(from), to = message.fromName, answer] { Relay::logAnswer(from, to, answer); };
        } else if (const auto asker = session(message.from)) {
            write = [from, title = title(from), to = named(*asker), answer, live = liveIDs()] {
                Relay::deliver(from.sessionID, title, from.toolName(), to, answer, "Lumvane", live);
            };
        } else {
            write = [from = named(from), answer] { Relay::logAnswer(from, Messages::personName(), answer); };
        }
        try {
            co_await m_scope(background(write));
        } catch (const Failure& failure) {
            setWakeFailure(from.sessionID, describe(failure));
        }
    }
}

void LocalSessionStore::setWakeFailure(const QString& sessionID, const QString& sentence)
{
    modify(m_wakeFailures, [&](auto& failures) { failures.insert(sessionID, sentence); });
}

Task<Environment> LocalSessionStore::environment()
{
    if (!m_loginEnvironment)
        m_loginEnvironment = co_await m_scope(background(LoginEnvironment::load));
    co_return Environment(*m_loginEnvironment);
}

void LocalSessionStore::send(const QString& text, const ClaudeSession& to)
{
    // The composer lets go of the draft only once the message is in the mailbox, so it is written at the press.
    const WaitingAllowed sending("a message, written at the user's press");
    Messages::send(to.sessionID, title(to), text, Messages::personName(), !wakes(to));
    refresh();
}

bool LocalSessionStore::takeBack(const Message& message)
{
    const auto update = qScopeGuard([this] { refresh(); });
    // The composer puts the text back only once the message has left the mailbox, which the user waits for.
    const WaitingAllowed withdrawing("a message taken back at the user's press");
    try {
        Messages::withdraw(message);
        return true;
    } catch (const Failure& failure) {
        qWarning().noquote() << failure.message;
        return false;
    }
}

Task<> LocalSessionStore::unsend(Message message)
{
    try {
        co_await m_scope(background([message] { Messages::unsend(message); }));
    } catch (const Failure&) {
        // Its reader was quicker, which the refresh shows.
    }
    refresh();
}

Task<> LocalSessionStore::sendInItsWindow(Message message, ClaudeSession session)
{
    try {
        co_await m_scope(SessionWindow::show(session, title(session)));
    } catch (const Failure& failure) {
        throw Failure(describe(failure) + " The message stays queued, and a copy of it is on the clipboard.");
    }
    if (!takeBack(message))
        throw Failure(Names::shown(title(session))
                      + " has taken the message in the meantime, so it needn't be pasted.");
}

QStringList LocalSessionStore::liveIDs() const
{
    return Lists::mapped(sessions(), &ClaudeSession::sessionID);
}

// The names that messages carry and that the log shows are the window's.
ClaudeSession LocalSessionStore::named(ClaudeSession session) const
{
    session.name = title(session);
    return session;
}

Task<> LocalSessionStore::relay(std::optional<ClaudeSession> from, ClaudeSession to, QString text)
{
    if (from)
        from = named(*from);
    to = named(to);
    if (!to.takesTypingOnly()) {
        co_await m_scope(background([from, to, text, typed = !wakes(to), live = liveIDs()] {
            Relay::send(from, to, text, Messages::personName(), typed, live);
        }));
        co_return co_await poll();
    }
    if (!hosted().contains(to.sessionID))
        throw Failure(to.toolName() + " takes messages only when it runs in Lumvane. Move it to Lumvane first.");
    QString sender = Messages::personName();
    if (from) {
        const QString name = Strings::nonEmpty(Strings::typableName(from->displayName())).value_or("a session");
        sender = name + " (" + from->toolName() + u')';
    }
    // The person's own text goes in as the person sees the input line there; another agent's only onto one shown empty.
    co_await typeOnceEmpty(to, "Message from " + sender + ", relayed by Lumvane:\n\n" + text, {},
                           from ? RuntimeStore::Words::others : RuntimeStore::Words::users);
}

} // namespace lumvane
