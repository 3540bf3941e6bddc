#pragma once

#include "base/TaskScope.h"
#include "core/agents/NewAgent.h"
#include "core/agents/RuntimeStore.h"
#include "core/link/RuntimeTerminal.h"
#include "core/sessions/ClaudeSession.h"

#include <QSet>

namespace lumvane {

class LocalSessionStore;
class Navigation;
class ToolsStore;
class UserActions;
struct CodingAgent;
struct ProjectSessions;

// Starts sessions in terminals of ours, each of which the window then shows, and the projects they start in; moves an
// outside session's conversation into one of ours, and types into the terminal that hosts a session.
class SessionStarter {
public:
    SessionStarter(RuntimeStore& runtime, LocalSessionStore& local, ToolsStore& tools, Navigation& navigation,
                   UserActions& actions);
    Q_DISABLE_COPY_MOVE(SessionStarter)

    // Shows the new-session page, in the folder given or that of the session on screen.
    void newSession(const std::optional<QString>& folder = {});
    void start(const CodingAgent& agent, const QString& folder);
    Task<> startAgent(NewAgent agent);

    // For the next new-session page or new-agent sheet, which takes and clears them.
    std::optional<QString> newSessionTool;
    std::optional<QString> newSessionFolder;

    // Starts an ended terminal's program again in a new terminal, which keeps the old one's name, and selects it; once,
    // however often it is asked while that is under way.
    Task<> startAgain(RuntimeTerminal old);

    // Stops an outside session and continues its conversation in a terminal of ours.
    Task<> moveHere(ClaudeSession session);

    void openProjects(const QStringList& folders);
    // The local projects with what runs in them now, or with the given terminals and outside sessions.
    QList<ProjectSessions> projects() const;
    QList<ProjectSessions> projects(const QList<RuntimeTerminal>& terminals, const QList<ClaudeSession>& outside) const;

    // What the window calls the sessions that agents can message, where it calls them something: those in our
    // terminals as their terminals, and the others that the user named. By session id.
    QMap<QString, QString> shownNames() const;

    // Types into the terminal that hosts the session, while its tool still runs there and doesn't wait for the user.
    Task<bool> prompt(ClaudeSession session, QString text, RuntimeStore::Words words = RuntimeStore::Words::others);
    // Labels the terminal of ours that the session runs in as its host, once its process is found there.
    Task<> labelTerminalOf(ClaudeSession session);

private:
    Task<> keepReachable(RuntimeTerminal started);
    Task<> openResolved(QStringList folders);
    Task<> addProject(QString folder, bool evenWithoutRoot);

    RuntimeStore& m_runtime;
    LocalSessionStore& m_local;
    ToolsStore& m_tools;
    Navigation& m_navigation;
    UserActions& m_actions;

    QSet<QString> m_moving;
    QSet<QString> m_restarting;
    TaskScope m_scope;
};

} // namespace lumvane
