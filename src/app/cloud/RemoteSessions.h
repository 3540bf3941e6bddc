#pragma once

#include "base/Poller.h"
#include "core/agents/BackgroundUp.h"

#include <QProperty>

namespace lumvane {

class KeepAwake;
class RuntimeStore;

// Taking sessions that are started from the workspace elsewhere: keeps the command-line tool's runner going and this
// computer awake for it, and sets all of that up in one step. Getters can be watched.
class RemoteSessions {
public:
    struct RemoteSetup {
        enum class State { idle, linking, finishing, failed };
        using enum State;

        State state = idle;
        QString message = {}; // why it failed

        bool running() const { return state == linking || state == finishing; }
        bool operator==(const RemoteSetup&) const = default;
    };

    RemoteSessions(RuntimeStore& runtime, KeepAwake& keepAwake);

    // Also starts the keep-awake controller.
    void start();

    // What the command-line tool's files said when last looked at; `refresh` looks again.
    BackgroundUp::Check check() const { return m_check; }
    Task<> refresh();

    void setTakeSessions(bool on);
    FailureHandler onNotice;

    void setUpRemoteSessions();
    RemoteSetup remoteSetup() const { return m_setup; }
    bool remoteReady() const;

private:
    Task<> ensureRunner();
    Task<> switchRunner(QString cli, bool on);
    Task<> link(QString cli);
    Task<> setUp(QString cli);

    RuntimeStore& m_runtime;
    KeepAwake& m_keepAwake;
    QProperty<BackgroundUp::Check> m_check;
    QProperty<RemoteSetup> m_setup;
    QObject m_watches;
    Poller m_poller;
    TaskScope m_scope;
};

} // namespace lumvane
