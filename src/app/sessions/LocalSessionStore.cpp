/*
 * Keeps the sessions and messages current by polling. Each poll derives a new Scan from the last
 * one on the record worker, then publishes it in steps: the records, the sessions as corrected by
 * requests held or answered here, the messages, the waiting ids and the hook state, and last it
 * wakes sessions. The corrections lie over the records and never change them, so they can be
 * applied again between polls. The remaining getters filter or join what was published.
 */
#include "app/sessions/LocalSessionStore.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Watch.h"
#include "base/Workers.h"
#include "core/link/TerminalLabels.h"
#include "core/sessions/ClaudeApp.h"
#include "core/sessions/SessionControl.h"
#include "platform/Notifications.h"

#include <QScopeGuard>

namespace lumvane {
namespace {

constexpr Duration pollInterval = 2s;
constexpr qint64 codexIndexBytes = 256 * 1024;
constexpr qsizetype mostMessages = 2000;
constexpr qint64 waitingDays = 7;

// The sessions' records are read on a worker of their own, so that a poll never waits behind the slow jobs that
// others queue on the shared workers.
const Workers& recordReader()
{
    // A single thread, so the readings run one after another.
    static const Workers worker(1);
    return worker;
}

} // namespace

// The size counts too, because two writes can fall within one tick of the file system's clock.
bool LocalSessionStore::Stamps::changed(const QString& path)
{
    // The stamp is taken before the caller reads the file, so a write in between shows as a change
    // the next time. A path never asked about counts as changed, which makes the first scan read
    // everything.
    const std::pair stamp(Files::modified(path), Files::size(path));
    if (const auto seen = m_seen.constFind(path); seen != m_seen.cend() && *seen == stamp)
        return false;
    m_seen[path] = stamp;
    return true;
}

LocalSessionStore::Scan LocalSessionStore::Scan::next(const QDateTime& now,
                                                      const QHash<qint64, QString>& terminals) const
{
    // Sessions and waiting ids are left out because they are worked out anew each time. The last
    // scan itself stays untouched, for poll() to compare with.
    Scan scan{.stamps = stamps, .records = records, .codexTitles = codexTitles, .messages = messages};
    if (const QString index = ClaudeSessions::codexIndexURL(); scan.stamps.changed(index))
        scan.codexTitles = ClaudeSessions::codexTitles(index, codexIndexBytes);
    scan.sessions = SessionControl::trusted(ClaudeSessions::all(scan.codexTitles, scan.records), terminals);

    const bool logChanged = scan.stamps.changed(Messages::logURL());
    if (logChanged)
        scan.messages = Messages::log(mostMessages);
    // The stamp is asked first so that it is brought up to date even when the log changed; the
    // other order would skip it and filter again at the next scan. A log read anew can bring
    // withdrawn messages back, so it needs the filter too.
    if (scan.stamps.changed(Messages::withdrawnURL()) || logChanged) {
        const QStringList withdrawn = Messages::withdrawnIDs();
        scan.messages.removeIf([&](const Message& message) { return withdrawn.contains(message.id); });
    }
    const QDateTime oldest = now.addDays(-waitingDays);
    QHash<QString, QSet<QString>> unread; // each inbox is listed once
    for (const Message& message : std::as_const(scan.messages)) {
        // A message exactly seven days old is already out: at noon on the 15th, one from noon on
        // the 8th is passed over. Messages to the person never count as waiting for an agent.
        if (message.at <= oldest || message.to == Messages::person)
            continue;
        auto inbox = unread.find(message.to);
        if (inbox == unread.end())
            inbox = unread.insert(message.to, Messages::unread(message.to));
        if (inbox->contains(message.id))
            scan.waiting.insert(message.id);
    }
    return scan;
}

LocalSessionStore::LocalSessionStore(Notifications& notifications, Clock clock, BeatClock& beats)
    : m_notifications(notifications)
    , m_clock(std::move(clock))
    , m_poller(beats)
{
    // Read here on the calling thread, so that the hook getters have their values before the first
    // poll ends.
    take(readHooks(m_hookStamps));
}

void LocalSessionStore::start()
{
    m_scope.launch(updateHooks());
    m_poller.start(pollInterval, [this] { return poll(); }, Poller::First::now, Poller::Pace::fixed);
}

void LocalSessionStore::refresh()
{
    m_scope.launch(poll());
}

Task<> LocalSessionStore::poll()
{
    // Polls take turns, so that an older one never publishes over a newer.
    while (m_polling && !m_polling->settled())
        co_await m_scope(m_polling->wait());
    // The guard resolves the turn however this poll ends, since those that wait for it would
    // otherwise wait on. The loop above asks again after each wait, because another waiter may
    // have taken the turn first.
    const auto endTurn = qScopeGuard([turn = m_polling.emplace()] { turn.resolve(); });

    // Noted before the scan, because a terminal may end while the records are being read.
    const QSet<QString> ours = hosted();
    // The worker gets copies, and the clock and the callbacks are asked here rather than on its
    // thread.
    const auto [scan, hooks] = co_await m_scope(
        recordReader().run([last = m_scan.value_or(Scan()), now = m_clock(), leaders = terminals(),
                            stamps = m_hookStamps] { return std::pair(last.next(now, leaders), readHooks(stamps)); }));
    const std::optional<Scan> before = std::exchange(m_scan, scan);
    m_recorded = scan.sessions;
    // Compares with the records set on the line above.
    forgetAnsweredWaits();

    if (const Sessions earlier = m_sessions, found = withHeld(scan.sessions); earlier != found) {
        m_sessions = found;
        findParents();
        onSessions(earlier, found);
    }
    m_hostedAtScan = ours;
    m_messages = scan.messages;
    // The first poll has nothing to compare with, so messages already in the log raise no
    // notifications.
    if (before && before->messages != scan.messages)
        notifyNew(before->messages);
    m_waiting = scan.waiting;
    take(hooks);
    // Comes last, when this poll's sessions, waiting ids and hook state are all in place.
    wakeWaiting();
}

void LocalSessionStore::notifyNew(const QList<Message>& before)
{
    QSet<QString> seen;
    for (const Message& message : before)
        seen.insert(message.id);
    for (const Message& message : messages()) {
        if (message.to != Messages::person || seen.contains(message.id))
            continue;
        const auto sender = session(message.from);
        // A sender that is no longer listed goes by the name that the message carries.
        m_notifications.post({.identifier = "message-" + message.id,
                              .title = Names::marked(sender ? title(*sender) : message.fromName),
                              .body = message.body,
                              .userInfo = {{"claudeSession", message.from}},
                              .sound = true});
    }
}

// Nobody is told: a request has a notification of its own.
void LocalSessionStore::setHeld(const QSet<QString>& sessionIDs)
{
    m_held = sessionIDs;
    // Before the first poll there is nothing to correct; poll() applies the ids later.
    if (m_scan)
        m_sessions = withHeld(m_scan->sessions);
}

void LocalSessionStore::noteAnswered(const QString& sessionID)
{
    // Asks the record and not the published session, which a held request shows as waiting even
    // when its record says otherwise.
    const auto record = recorded(sessionID);
    if (!record || record->status != ClaudeSession::Status::waiting)
        return;
    m_answeredWaits.insert(sessionID, record->statusSince);
    // A record was found, so a scan has been published and m_scan has a value.
    m_sessions = withHeld(m_scan->sessions);
}

std::optional<ClaudeSession> LocalSessionStore::recorded(const QString& sessionID) const
{
    return Lists::find(m_recorded.value(), &ClaudeSession::sessionID, sessionID);
}

// Until the agent writes its record anew, which it may do only seconds later.
bool LocalSessionStore::waitsAnswered(const ClaudeSession& session) const
{
    const auto answered = m_answeredWaits.constFind(session.sessionID);
    // The start of the wait tells one wait from the next. After an answer to a wait since 10:00, a
    // record still waiting since 10:00 is masked, while one waiting since 10:05 is a new request
    // and shows.
    return answered != m_answeredWaits.cend() && session.status == ClaudeSession::Status::waiting
        && session.statusSince == *answered;
}

void LocalSessionStore::forgetAnsweredWaits()
{
    m_answeredWaits.removeIf([this](const auto& answered) {
        const auto record = recorded(answered.key());
        return !record || !waitsAnswered(*record);
    });
}

LocalSessionStore::Sessions LocalSessionStore::withHeld(Sessions sessions) const
{
    for (ClaudeSession& session : sessions) {
        // A held request comes before an answered one: a session with both still needs the user.
        if (m_held.contains(session.sessionID))
            session.status = ClaudeSession::Status::waiting;
        else if (waitsAnswered(session))
            session.status = ClaudeSession::Status::busy;
    }
    return sessions;
}

void LocalSessionStore::findParents()
{
    QSet<QString> unknown;
    modify(m_parents, [&](auto& parents) {
        for (const ClaudeSession& session : sessions()) {
            if (session.hostID && !parents.contains(*session.hostID)) {
                unknown.insert(*session.hostID);
                // The empty entry marks the id as asked about, so that later polls don't look it
                // up again, whether the search is still running or found no parent.
                parents.insert(*session.hostID, {});
            }
        }
    });
    if (unknown.isEmpty())
        return;
    m_scope.run(background([unknown] { return ClaudeApp::sideChatParents(unknown, ClaudeApp::sessionsDirectory()); }),
                [this](const auto& found) { modify(m_parents, [&](auto& parents) { parents.insert(found); }); });
}

int LocalSessionStore::needsYouCount() const
{
    // Both sets are needed: the current one covers a terminal started since the scan, the noted
    // one a terminal that has ended since but whose session is still listed.
    const QSet<QString> ours = hosted() + m_hostedAtScan.value();
    return int(std::ranges::count_if(sessions(), [&](const ClaudeSession& session) {
        return session.activity() == ClaudeSession::Activity::needsYou && !ours.contains(session.sessionID);
    }));
}

// An ended terminal keeps its label, while its conversation may have been resumed somewhere else.
LocalSessionStore::Sessions LocalSessionStore::others(const QList<RuntimeTerminal>& besides) const
{
    QSet<QString> shown;
    for (const RuntimeTerminal& terminal : besides) {
        const auto id = terminal.label(TerminalLabels::session);
        // An ended terminal hides its session only if it was hosted at the last scan.
        if (id && (terminal.live() || m_hostedAtScan.value().contains(*id)))
            shown.insert(*id);
    }
    return Lists::filtered(sessions(),
                           [&](const ClaudeSession& session) { return !shown.contains(session.sessionID); });
}

std::optional<ClaudeSession> LocalSessionStore::session(const QString& sessionID) const
{
    return Lists::find(sessions(), &ClaudeSession::sessionID, sessionID);
}

std::optional<ClaudeSession> LocalSessionStore::session(const RuntimeTerminal& terminal) const
{
    const auto id = terminal.conversationID();
    return id && !terminal.machine() ? session(*id) : std::nullopt;
}

std::optional<ClaudeSession> LocalSessionStore::parent(const ClaudeSession& session) const
{
    // An id not yet looked up and one without a known parent both give an empty string, and so no
    // parent.
    const QString hostID = session.hostID ? m_parents.value().value(*session.hostID) : QString();
    return hostID.isEmpty() ? std::nullopt : Lists::find(sessions(), &ClaudeSession::hostID, hostID);
}

LocalSessionStore::Sessions LocalSessionStore::sideSessions(const ClaudeSession& session) const
{
    return Lists::filtered(sessions(), [&](const ClaudeSession& other) {
        // Reads the map that parent() uses the other way round: with b entered under parent a,
        // parent() of b gives a, and this gives b for a.
        return session.hostID && other.hostID && m_parents.value().value(*other.hostID) == *session.hostID;
    });
}

QList<Messages::Message> LocalSessionStore::conversation(const QString& sessionID) const
{
    return Lists::filtered(
        messages(), [&](const Message& message) { return message.from == sessionID || message.to == sessionID; });
}

} // namespace lumvane
