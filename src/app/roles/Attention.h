#pragma once

#include "app/roles/Selection.h"
#include "base/TaskScope.h"
#include "core/agents/AgentPhase.h"
#include "core/hooks/Approvals.h"
#include "core/link/RuntimeTerminal.h"
#include "core/sessions/ClaudeSession.h"

#include <QObject>
#include <QSet>

namespace lumvane {

namespace cloud {
class CloudStore;
}

class ApprovalStore;
class LocalSessionStore;
class Navigation;
class Notifications;
class RuntimeStore;
class ToolsStore;
class Updater;
class UserActions;
struct Notification;

// Who needs the user, and telling them: the badge, the notifications and what a click on one shows, the permission
// requests that hold an agent, and the updates.
class Attention {
public:
    struct Needs {
        RuntimeStore& runtime;
        cloud::CloudStore& cloud;
        LocalSessionStore& local;
        ToolsStore& tools;
        ApprovalStore& approvals;
        Notifications& notifications;
        Updater& updater;
        Navigation& navigation;
        UserActions& actions;
    };

    explicit Attention(const Needs& needs);
    Q_DISABLE_COPY_MOVE(Attention)

    // Keeps the badge, the held agents and the update's notification up to date.
    void start();
    void stop();

    // The window is asked to come forward for a click on a notification.
    std::function<void()> onRaise;

    // Our own agents, those of the hosted workspace and outside sessions together.
    int needsYouCount() const;

    // Where the agent that asks for a permission is: the terminal of ours that it runs in, else its outside session.
    std::optional<Selection> asker(const Approvals::Request& request) const;
    std::optional<RuntimeTerminal> askingTerminal(const Approvals::Request& request) const;

    // An agent of ours came to need the user, finished a turn, or ended in the middle of one.
    void tell(const RuntimeTerminal& terminal, const AgentPhase& phase);
    // Outside sessions that came to wait for the user.
    void announce(const QList<ClaudeSession>& before, const QList<ClaudeSession>& now);
    void respond(const Notification& notification, const QString& action);

    // Checks at the user's request, and then shows the result.
    void checkForUpdates();
    void restartToUpdate();

private:
    // Whether a request's agent waits at its prompt, as its terminal's status and its session's record say, where they
    // say anything.
    struct Waiting {
        std::optional<bool> inTerminal;
        std::optional<bool> inRecord;

        bool operator==(const Waiting&) const = default;
    };
    QMap<QString, Waiting> waiting() const; // by request id
    void letGoOfAnswered(const QMap<QString, Waiting>& now);

    QSet<QString> heldTerminals() const;
    QSet<QString> heldSessions() const; // outside ones
    void holdTerminals(const QSet<QString>& addresses);
    void holdSessions(const QSet<QString>& sessionIDs);
    void postUnlessAsked(Notification notification, std::function<bool()> due);
    Task<> postLaterUnlessAsked(Notification notification, std::function<bool()> due);
    void updateReady(const QString& version);

    Needs m_needs;
    QString m_announcedUpdate;
    QSet<QString> m_untold; // identifiers of notifications that an approval request may yet stand in for
    QMap<QString, Waiting> m_waited; // by request id: where its agent was seen to wait
    QObject m_watches;
    TaskScope m_scope;
};

} // namespace lumvane
