/*
 * Starts turns on idle sessions that have unread messages, and relays new messages to sessions.
 * `wakeWaiting` groups messages by recipient and launches one `wake` per group, which counts the
 * turn against the hourly limit. It then either types a prompt into a hosted terminal or runs a
 * Codex turn, whose answer `carryBack` returns to the askers. `m_tried` keeps a message from
 * starting a second turn, `m_waking` marks Codex sessions with a turn under way, and
 * `m_wakeFailures` holds a failure by session.
 */
#include "app/LocalSessionStore.h"
#include "base/Lists.h"
#include "base/LoginEnvironment.h"
#include "base/Settings.h"
#include "base/Watch.h"
#include "core/hooks/CodexWake.h"
#include "core/hooks/Relay.h"
#include "core/transcripts/TranscriptLines.h"

namespace lumvane {
namespace {

constexpr qint64 hourSeconds = 3600;
// Two agents that answer each other would otherwise never stop.
constexpr int mostWakesPerHour = 12;
constexpr Duration codexTurnTimeout = 30min;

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
    // A Codex turn is run from here, so that session may be anywhere. Another tool is woken by
    // typing, which needs a terminal of ours.
    return wakeCodex() && !session.takesTypingOnly() && connected(session)
        && (session.isCodex() || hosted().contains(session.sessionID));
}

void LocalSessionStore::wakeWaiting()
{
    const QDateTime hourAgo = m_clock().addSecs(-hourSeconds);
    const QSet<QString> unread = waiting();
    QMap<QString, QList<Message>> byRecipient;
    for (const Message& message : messages()) {
        // At 15:00, a message from 14:00 sharp is already too old to start a turn.
        if (unread.contains(message.id) && !m_tried.contains(message.id) && message.at > hourAgo)
            byRecipient[message.to].append(message);
    }

    for (const QList<Message>& group : std::as_const(byRecipient)) {
        const QString id = group.first().to;
        const auto recipient = session(id);
        // Messages of a recipient skipped here aren't marked as tried, so a later call can still
        // wake it for them.
        if (!recipient || waking().contains(id) || !wakes(*recipient)
            || recipient->activity() != ClaudeSession::Activity::idle)
            continue;
        // Marked before the launch, so that a call made while the turn starts, or after it failed,
        // doesn't launch another for the same messages.
        for (const Message& message : group)
            m_tried.insert(message.id);
        m_scope.launch(wake(*recipient, group), [this, id](const QString& sentence) { setWakeFailure(id, sentence); });
    }
}

void LocalSessionStore::countWake(const QString& sessionID)
{
    const QDateTime now = m_clock();
    QList<QDateTime>& times = m_wakeTimes[sessionID];
    // The limit covers a sliding hour. After 12 turns from 10:00 to 10:40, the next is refused
    // until 11:00, when the first drops out.
    times.removeIf([&](const QDateTime& time) { return time <= now.addSecs(-hourSeconds); });
    if (times.size() >= mostWakesPerHour) {
        throw Failure("Lumvane started " + QString::number(mostWakesPerHour)
                      + " turns on it this hour, so this message waits until it next works.");
    }
    // Reached only when the turn is allowed, so refused attempts don't prolong the wait.
    times.append(now);
}

// The prompt holds no message: the session's hook hands its inbox over when the turn starts.
Task<> LocalSessionStore::wake(ClaudeSession session, QList<Message> answering)
{
    const QString id = session.sessionID;
    // Throws at the limit, before the session is marked or anything is typed. The handler that
    // `wakeWaiting` passes to the launch records the sentence.
    countWake(id);
    modify(m_wakeFailures, [&](auto& failures) { failures.remove(id); });
    QStringList names = Lists::mapped(answering, &Message::fromName);
    // A sender of several messages is named once in the prompt.
    names.removeDuplicates();
    // A typed prompt ends the work here: the session isn't marked as waking, and no answer is
    // carried back.
    if (!session.isCodex())
        co_return co_await prompt(session,
                                  names.join(" and ") + u' ' + TranscriptLines::wakeMark.toString() + ". Answer it.");

    // While this mark stands, `wakeWaiting` passes the session over, so it doesn't start a second
    // turn beside this one.
    modify(m_waking, [&](auto& waking) { waking.insert(id, names); });
    try {
        const Environment login = co_await m_scope(environment());
        const QString answer = co_await m_scope(
            CodexWake::turn(session, Relay::wakePrompt(names), login, codexTurnTimeout, m_scope.token()));
        carryBack(answer, session, answering);
    } catch (const Failure& failure) {
        setWakeFailure(id, describe(failure));
    }
    // Also reached after a `Failure`, which is caught above. A mark left behind would keep the
    // session from being woken again.
    modify(m_waking, [&](auto& waking) { waking.remove(id); });
    refresh();
}

void LocalSessionStore::carryBack(const QString& answer, const ClaudeSession& from, const QList<Message>& answered)
{
    QSet<QString> served;
    for (const Message& message : answered) {
        // The turn gives one answer to the whole group, so an asker with three messages gets it
        // once.
        if (served.contains(message.from))
            continue;
        served.insert(message.from);
        try {
            // An asker that is a session and can still be found gets the answer delivered. For a
            // person it is logged, and so it is for a session that is gone, under the name from
            // `personName`.
            if (message.from == Messages::person)
                Relay::logAnswer(from, message.fromName, answer);
            else if (const auto asker = session(message.from))
                Relay::deliver(from.sessionID, from.displayName(), from.toolName(), *asker, answer, "Lumvane");
            else
                Relay::logAnswer(from, Messages::personName(), answer);
        } catch (const Failure& failure) {
            // Caught inside the loop, so one failed delivery doesn't cost the remaining askers
            // their answer.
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
    // Loaded in the background on first need, then reused by later turns and hook checks.
    if (!m_loginEnvironment)
        m_loginEnvironment = co_await m_scope(background(LoginEnvironment::load));
    co_return Environment(*m_loginEnvironment);
}

Task<> LocalSessionStore::relay(std::optional<ClaudeSession> from, ClaudeSession to, QString text)
{
    // A session that doesn't depend on typing gets the message through `Relay`, and the poll
    // follows at once. The rest of the method is for those that must be typed to.
    if (!to.takesTypingOnly()) {
        Relay::send(from, to, text, Messages::personName(), !wakes(to));
        co_return co_await poll();
    }
    if (!hosted().contains(to.sessionID))
        throw Failure(to.toolName() + " takes messages only when it runs in Lumvane. Move it to Lumvane first.");
    // Typed text arrives like the user's own input, so the sender has to be named in it.
    const QString sender = from ? from->displayName() + " (" + from->toolName() + u')' : Messages::personName();
    co_await prompt(to, "Message from " + sender + ", relayed by Lumvane:\n\n" + text);
}

} // namespace lumvane
