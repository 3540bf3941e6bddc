#pragma once

#include "base/Dates.h"
#include "base/TaskScope.h"
#include "core/history/FoundProject.h"
#include "core/link/RuntimeTerminal.h"
#include "core/sessions/ClaudeSession.h"
#include "core/setup/AgentPermissions.h"
#include "core/setup/CodingAgent.h"
#include "core/usage/UsageHistory.h"

#include <QProperty>

namespace lumvane {

// The coding tools on this computer and the work done with them: their setup, their plan usage, the user's projects
// with their past sessions, and what every session is called. It has no timer and reports no errors.
class ToolsStore {
public:
    struct State {
        CodingAgent::Status status = CodingAgent::Status::missing;
        std::optional<QString> version = {};
        std::optional<QString> newest = {};
        QString updateCommand = {};

        bool outdated() const;
        bool operator==(const State&) const = default;
    };

    explicit ToolsStore(Clock clock = Dates::now);

    // Setup. The maps are keyed by tool id, and the lists are empty until the first refresh has ended.

    Task<> refresh();
    QHash<QString, State> states() const { return m_states; }
    bool checked() const { return states().size() == CodingAgent::all().size(); }
    QList<CodingAgent> found() const; // those that need a sign-in come last
    QList<CodingAgent> available() const;
    QList<CodingAgent> ready() const;
    QList<CodingAgent> needsCommandLine() const; // only their desktop app is here
    // Whether a terminal of this computer ended because the shell couldn't find its tool, which it tells by the status
    // 127, and the tool's program is still not on the login shell's PATH.
    Task<bool> endedForWantOfTool(RuntimeTerminal terminal) const;
    // What the desktop lets the agents do, asked of the runtime that `environment` finds. Nothing when it can't tell.
    Task<std::optional<AgentPermissions>> permissions(Environment environment) const
    {
        return permissions(std::move(environment), m_permissionsHelper);
    }
    Task<std::optional<AgentPermissions>> permissions(Environment environment, std::optional<QString> helper) const;
    // Whether any tool has left a history of projects in the home folder, looked for on a worker.
    Task<bool> hasHistory() const;
    // The helper installed beside the application, looked for once at the start.
    std::optional<QString> permissionsHelper() const { return m_permissionsHelper; }

    // Plan usage. A tool that can't be read keeps its last limits and plan.

    Task<> refreshUsage();
    bool checkingUsage() const { return m_checkingUsage; }
    QHash<QString, QList<UsageLimit>> usage() const { return m_usage; }
    QHash<QString, QString> plans() const { return m_plans; }
    QSet<QString> usageUnread() const { return m_usageUnread; }
    std::optional<QDateTime> usageAt() const { return m_usageAt; }
    const UsageHistory& usageHistory() const { return m_usageHistory; }
    std::optional<qint64> fullest() const;

    // Projects and past sessions (ToolsStoreProjects.cpp).

    QStringList projects() const;
    QStringList archivedProjects() const;
    // Those of the history that were neither listed nor archived when the scan began.
    Task<QList<FoundProject>> findNewProjects();
    void importProjects(const QList<FoundProject>& found);
    void addProject(const QString& path);
    void archiveProject(const QString& path);

    // project() guesses from the path until locate() has looked the folder up.
    Task<> locate(QSet<QString> folders);
    std::optional<QString> project(const QString& folder) const;

    QList<PastSession> sessions() const { return m_sessions; } // last used first, the archived too
    Task<> refreshSessions();
    void sessionsChanged(); // refreshes them, at most once a minute
    QSet<QString> archived() const;
    void archive(const PastSession& session);

    // Names. An outside or past session's key is its id, so a name follows its conversation. A session that runs in
    // one of our terminals is called what the terminal is; the model says which terminal that is.
    std::function<std::optional<RuntimeTerminal>(const ClaudeSession&)> hostingTerminal = [](const ClaudeSession&) {
        return std::optional<RuntimeTerminal>();
    };

    static QString key(const RuntimeTerminal& terminal);
    QString title(const RuntimeTerminal& terminal) const;
    QString title(const ClaudeSession& session) const;
    QString title(const PastSession& session) const;
    QMap<QString, QString> names() const;
    void rename(const QString& key, const QString& name);
    // Gives a terminal that was started again the name that the user gave the one it replaces.
    void keepName(const RuntimeTerminal& old, const RuntimeTerminal& started);

private:
    Task<> lookUpNewest(Environment environment);
    void publish(QHash<QString, State> states);
    QList<CodingAgent> withStatus(bool (*wanted)(CodingAgent::Status)) const;
    void setSessions(QList<PastSession> sessions);
    std::optional<QString> pastTitle(const QString& sessionID) const;

    Clock m_clock;
    std::optional<QString> m_permissionsHelper = AgentPermissions::helper();
    QProperty<bool> m_antigravityInstalled; // its desktop app's folder, as the last refresh found it

    QProperty<QHash<QString, State>> m_states;
    QHash<QString, QString> m_newest;
    quint64 m_refreshesStarted = 0;
    quint64 m_refreshShown = 0; // the order of the refresh whose reading the states hold

    QProperty<bool> m_checkingUsage;
    QProperty<QHash<QString, QList<UsageLimit>>> m_usage;
    QProperty<QHash<QString, QString>> m_plans;
    QProperty<QSet<QString>> m_usageUnread;
    QProperty<std::optional<QDateTime>> m_usageAt;
    UsageHistory m_usageHistory;

    QProperty<QList<PastSession>> m_sessions;
    QProperty<QHash<QString, std::optional<QString>>> m_roots;
    std::optional<QDateTime> m_readSessionsAt;

    TaskScope m_scope;
};

} // namespace lumvane
