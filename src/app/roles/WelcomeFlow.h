#pragma once

#include "base/TaskScope.h"
#include "core/setup/FirstRun.h"

#include <QObject>
#include <QProperty>

namespace lumvane {

namespace cloud {
class CloudStore;
}

class RuntimeStore;
class SessionStarter;
class ToolsStore;
struct FoundProject;

// Whether the window shows the welcome or the application, and the end of the welcome.
class WelcomeFlow {
public:
    using Stage = FirstRun::Decision;

    WelcomeFlow(RuntimeStore& runtime, cloud::CloudStore& cloud, ToolsStore& tools, SessionStarter& starter);
    Q_DISABLE_COPY_MOVE(WelcomeFlow)

    // Decides what the window shows, unless it has decided already.
    void decide();
    // Decides again as the runtime and the sign-in come to be known.
    void start();

    QProperty<Stage> stage{Stage::pending};

    // Imports the projects that the user chose, and starts a session of the agent chosen in the first of them.
    void finish(const QList<FoundProject>& projects, const std::optional<QString>& agent);

private:
    Task<> reconsider();

    RuntimeStore& m_runtime;
    cloud::CloudStore& m_cloud;
    ToolsStore& m_tools;
    SessionStarter& m_starter;

    bool m_signInKnown = false; // the keyring has answered
    bool m_welcomeBeforeSignIn = false;
    QObject m_watches;
    TaskScope m_scope;
};

} // namespace lumvane
