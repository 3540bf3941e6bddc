#pragma once

#include "base/Dates.h"
#include "base/Deferred.h"
#include "base/Poller.h"
#include "core/agents/RuntimeStore.h"
#include "core/hooks/CodexHooks.h"
#include "core/hooks/Messages.h"
#include "core/link/RuntimeTerminal.h"
#include "core/sessions/ClaudeSessions.h"

#include <QProperty>

namespace lumvane {

class Notifications;

// The agent sessions that were started outside Lumvane, the messages between them, and the hooks that carry those.
// It wakes an idle session for which messages wait.
class LocalSessionStore {
public:
    using Message = Messages::Message;
    using Sessions = QList<ClaudeSession>;

    // `beats` keeps the time of the polls.
    explicit LocalSessionStore(Notifications& notifications, Clock clock = Dates::now,
                               BeatClock& beats = BeatClock::events());

    // The ids of the sessions that run in one of our own terminals.
    std::function<QSet<QString>()> hosted = [] { return QSet<QString>(); };
    // The processes that lead our own terminals, each with the session that its terminal hosts (empty when none): a
    // record that names a process in one of them as another session than its own is not listed.
    std::function<QHash<qint64, QString>()> terminals = [] { return QHash<qint64, QString>(); };
    // Types a text into the terminal that hosts the session, provided that its input line is empty: false when it
    // isn't, with nothing typed.
    std::function<Task<bool>(ClaudeSession session, QString text, RuntimeStore::Words words)> prompt =
        [](ClaudeSession, QString, RuntimeStore::Words) -> Task<bool> { co_return false; };
    std::function<void(const Sessions& before, const Sessions& now)> onSessions = [](const auto&, const auto&) { };
    // What every view calls the session.
    std::function<QString(const ClaudeSession& session)> title = &ClaudeSession::displayName;

    void start();

    // Reads what has changed, on a worker thread. poll() ends when that is published; refresh() doesn't wait.
    Task<> poll();
    void refresh();

    Sessions sessions() const { return m_sessions; }
    int needsYouCount() const;
    // The sessions whose agents wait for an answer to a permission request here: they need the user whatever their
    // records say.
    void setHeld(const QSet<QString>& sessionIDs);
    // The session's permission request was answered here: it works on, though its record says that it waits until the
    // agent next writes it.
    void noteAnswered(const QString& sessionID);
    // As its record says, whether or not a request holds it. Can be watched.
    std::optional<ClaudeSession> recorded(const QString& sessionID) const;
    Sessions others(const QList<RuntimeTerminal>& besides) const;
    std::optional<ClaudeSession> session(const QString& sessionID) const;
    std::optional<ClaudeSession> session(const RuntimeTerminal& terminal) const;
    std::optional<ClaudeSession> parent(const ClaudeSession& session) const;
    Sessions sideSessions(const ClaudeSession& session) const;

    QList<Message> messages() const { return m_messages; }
    QList<Message> conversation(const QString& sessionID) const;
    QSet<QString> waiting() const { return m_waiting; } // the ids of recent messages that nobody has read

    // From the person, to the session's inbox. Throws a Failure.
    void send(const QString& text, const ClaudeSession& to);
    // False when the session has taken the message already.
    bool takeBack(const Message& message);
    // Takes the message out of its inbox on a worker, unless its reader was quicker, and reads the messages again.
    Task<> unsend(Message message);
    // Brings the session's own window forward for the person to paste the message into, whose text the caller has
    // copied, and only then takes it back: without a window it waits on in the inbox. Throws a Failure.
    Task<> sendInItsWindow(Message message, ClaudeSession session);

    // Waking and relaying (LocalSessionWaking.cpp).

    bool wakeCodex() const;
    void setWakeCodex(bool wake);
    bool wakes(const ClaudeSession& session) const;

    // By session id: whom a running Codex turn answers, and why the last wake failed.
    QHash<QString, QStringList> waking() const { return m_waking; }
    QHash<QString, QString> wakeFailures() const { return m_wakeFailures; }

    // Without a sender, the text is the person's own.
    Task<> relay(std::optional<ClaudeSession> from, ClaudeSession to, QString text);

    // The message hooks (LocalSessionHooks.cpp).

    bool connected() const { return m_connected; }
    bool codexConnected() const { return m_codexConnected; }
    bool antigravityConnected() const { return m_antigravityConnected; }
    bool connected(const ClaudeSession& session) const;
    bool needsConnecting() const;
    // Whether Codex's and Antigravity's folders are there, as the last poll found them.
    bool codexInstalled() const { return m_codexInstalled; }
    bool antigravityInstalled() const { return m_antigravityInstalled; }
    // Adds the hooks; a second call while the first writes them does nothing.
    Task<> connect();
    bool connecting() const { return m_connecting; }

    QList<CodexHooks::Pending> codexPending() const { return m_codexPending; }
    Task<> checkCodexHooks();
    Task<> approveCodexHooks();

    // Called when connect() leaves hooks for the user to approve.
    std::function<void()> onCodexHooksToApprove = [] { };

private:
    // Tells whether a file differs from when it was last asked about.
    class Stamps {
    public:
        bool changed(const QString& path);

    private:
        QHash<QString, std::pair<std::optional<QDateTime>, std::optional<qint64>>> m_seen;
    };

    // What a poll finds, and hands to the next so that unchanged files needn't be read again.
    struct Scan {
        Stamps stamps;
        RecordFiles records;
        ClaudeSessions::Titles codexTitles;
        Sessions sessions;
        QList<Message> messages;
        QSet<QString> waiting;

        Scan next(const QDateTime& now, const QHash<qint64, QString>& terminals) const;
    };

    Sessions withHeld(Sessions sessions) const;
    bool waitsAnswered(const ClaudeSession& session) const;
    void forgetAnsweredWaits();
    void findParents();
    void notifyNew(const QList<Message>& before);

    // What the hook settings say, read on a worker and only where a file changed since `stamps` saw it.
    struct HookState {
        Stamps stamps;
        std::optional<bool> connected;
        std::optional<bool> codexConnected;
        std::optional<bool> antigravityConnected;
        bool codexInstalled = false;
        bool antigravityInstalled = false;
    };
    static HookState readHooks(Stamps stamps);
    void take(const HookState& state);
    Task<> readHookState();
    Task<> updateHooks();

    void wakeWaiting();
    void countWake(const QString& sessionID); // fails past the hourly limit
    Task<> wake(ClaudeSession session, QList<Message> answering);
    Task<> typeOnceEmpty(ClaudeSession session, QString text, QList<Message> answering,
                         RuntimeStore::Words words = RuntimeStore::Words::others);
    Task<QString> codexTurn(ClaudeSession session, QString text, QList<Message> answering);
    Task<QString> typedAnswer(QString sessionID, QList<Message> answering);
    ClaudeSession named(ClaudeSession session) const;
    QStringList liveIDs() const; // whose addresses a reply command must tell apart
    Task<> carryBack(QString answer, ClaudeSession from, QList<Message> answered);
    void setWakeFailure(const QString& sessionID, const QString& sentence);
    Task<Environment> environment();

    Notifications& m_notifications;
    Clock m_clock;

    QProperty<Sessions> m_sessions;
    QSet<QString> m_held;
    QProperty<Sessions> m_recorded;
    QHash<QString, std::optional<QDateTime>> m_answeredWaits; // by session id: since when the answered wait began
    // A session that ends with its terminal is listed until the next poll, and must not pass for an outside one.
    QProperty<QSet<QString>> m_hostedAtScan;
    QProperty<QHash<QString, QString>> m_parents; // by host id; empty while unknown
    QProperty<QList<Message>> m_messages;
    QProperty<QSet<QString>> m_waiting;
    std::optional<Scan> m_scan;
    std::optional<Deferred<>> m_polling;

    QProperty<QHash<QString, QStringList>> m_waking;
    QProperty<QHash<QString, QString>> m_wakeFailures;
    QSet<QString> m_tried; // messages that have had their one wake
    QHash<QString, QList<QDateTime>> m_wakeTimes;
    std::optional<Environment> m_loginEnvironment;

    QProperty<bool> m_connected;
    QProperty<bool> m_codexConnected;
    QProperty<bool> m_antigravityConnected;
    QProperty<bool> m_codexInstalled;
    QProperty<bool> m_antigravityInstalled;
    QProperty<bool> m_connecting;
    QProperty<QList<CodexHooks::Pending>> m_codexPending;
    Stamps m_hookStamps;

    Poller m_poller;
    TaskScope m_scope;
};

} // namespace lumvane
