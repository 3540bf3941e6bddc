#pragma once

#include "base/Dates.h"
#include "base/Poller.h"
#include "core/hooks/Approvals.h"
#include "platform/Notifications.h"

#include <QProperty>

namespace lumvane {

// The permission requests that agents wait on. The oldest few are announced each by a notification with Allow and Deny,
// and one more notification counts the rest.
class ApprovalStore {
public:
    // `clock` tells when the heartbeat is due, and `beats` keeps the time of the polls.
    explicit ApprovalStore(Notifications& notifications, Clock clock = Dates::now,
                           BeatClock& beats = BeatClock::events());

    void start(Duration interval = 1s);

    // Hands the questions back to the agents' own prompts.
    void stop();

    // Oldest first. Both can be watched. A request's texts are heads when it is `cut`.
    QList<Approvals::Request> pending() const { return m_pending; }
    bool enabled() const { return m_enabled; }

    // A waiting request with all of its texts, read again from its file when pending() holds only their heads; nothing
    // once it has been answered, has gone or has changed since it was shown.
    Task<std::optional<Approvals::Request>> whole(QString id) const;

    // Edits the agents' settings on a worker; throws a Failure, and stays as it was, when it can't.
    Task<> setEnabled(bool on);

    // An answer that can't be written goes to onNotice, and the request stays.
    void answer(const QString& id, Approvals::Answer answer);
    FailureHandler onNotice;
    // Once an answer is written, before the request leaves pending().
    std::function<void(const Approvals::Request&, Approvals::Answer)> onAnswered;
    // The agent has its answer from its own prompt, and waits no more: the request goes, and its hook is let go with
    // no answer of ours.
    void answeredElsewhere(const QString& id);
    // From a notification's button. A notification that couldn't say all of its request doesn't allow it: false.
    bool answerFromNotification(const QString& id, Approvals::Answer answer);

    // What the agent wants, as a title: "Run a command".
    static QString ask(const Approvals::Request& request);

    // Who wants it: "Claude Code · project".
    static QString asker(const Approvals::Request& request);

private:
    Task<> refresh();
    void take(const QList<Approvals::Request>& requests);
    void notify(const Approvals::Request& request);
    void announceWaiting(qsizetype count);
    void stopListening();
    void forget(const QString& id);

    Notifications& m_notifications;
    QProperty<QList<Approvals::Request>> m_pending;
    QProperty<bool> m_enabled;
    QList<Approvals::Request> m_read; // by the last poll, answered or not
    QSet<QString> m_answered; // until the script has taken the answer and removed its file
    QHash<QString, Notification> m_notified; // as last posted
    // Notified, but too long or of too many lines for the notification to say, or changed since it was first shown
    QSet<QString> m_unsaid;
    qsizetype m_waitingAnnounced = 0; // requests beyond those of a notification of their own
    Clock m_clock;
    std::optional<QDateTime> m_lastListen; // none: long ago
    Poller m_poller;
    TaskScope m_scope;
    // Unlike m_scope, stop() leaves it be: a change of the agents' settings that is under way ends in the preference.
    TaskScope m_settingsScope;
};

} // namespace lumvane
