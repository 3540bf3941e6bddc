#pragma once

#include "base/LoginEnvironment.h"
#include "base/Poller.h"
#include "core/agents/AgentLauncher.h"
#include "core/agents/AgentRoster.h"
#include "core/link/RuntimeInstall.h"
#include "core/link/RuntimeMachine.h"
#include "core/link/RuntimeTemplate.h"
#include "core/link/TerminalStream.h"

namespace lumvane {

class RuntimeConnection;

// Everything that runs under the runtime: keeps the link up and the roster true, and carries out commands. A command
// fails with a RuntimeError, at once while there is no link. Releasing the store leaves every terminal running.
class RuntimeStore : public AgentRoster {
public:
    // The state of the link: `store.phase() == RuntimeStore::Phase::ready`.
    struct Phase {
        enum class State { failed, starting, missing, installing, ready };
        using enum State;

        Phase(State state = starting, QString message = {})
            : state(state)
            , message(std::move(message))
        {
        }

        State state;
        QString message; // why it failed

        bool operator==(const Phase&) const = default;
        bool operator==(State other) const { return state == other; }
    };

    struct Options {
        std::function<Environment()> loginEnvironment = LoginEnvironment::load; // called on a worker thread
        std::function<RuntimeInstall::Archive()> archive = RuntimeInstall::pinnedArchive;
        Duration pollInterval = 1500ms;
        Duration retryDelay = 2s;
        Duration readyInterval = 500ms; // between two looks at an agent whose task waits to be typed
        Duration stopInterval = 250ms; // between two looks at an interrupted agent
    };

    RuntimeStore();
    explicit RuntimeStore(Options options);

    using AgentRoster::phase;
    Phase phase() const { return m_phase; }
    QList<RuntimeMachine> machines() const { return m_machines; }
    QList<RuntimeTemplate> templates() const { return m_templates; }
    std::optional<QString> version() const { return m_version; }
    QString session() const { return m_session; }

    // What the runtime and the agents' tools run in; empty until start() has read it.
    Environment environment() const { return m_environment; }

    // Told of a failure that no caller is waiting for, such as a task that couldn't be typed.
    FailureHandler onNotice;

    // Finds the runtime, updates it when it is older than ours, and connects. These two fail only into phase().
    Task<> start();
    Task<> install();

    // Reads the machines and templates again.
    Task<> refreshExtras();

    // Looks at every live agent's screen, one at a time. The store repeats this for as long as the link is up.
    Task<> readScreens();

    // Both give the new terminal's address.
    Task<QString> start(NewAgent agent, std::optional<AgentLauncher::Size> size = {});
    Task<QString> startAgain(QString address);

    // Types the text and Enter; without `force` the runtime refuses while the agent is blocked.
    Task<> send(QString address, QString text, bool force = false);
    // Whose words are typed. The user's own go in also where the agent's screen doesn't tell whether its input line is
    // empty, as the user sees that line there; the words of others and the program's own don't.
    enum class Words { others, users };
    // The text and Enter only while the agent's input line is empty, so that nothing is glued to a draft there nor read
    // in a mode that the user chose. False, with nothing typed, while it is in use; for others' words, fails for an
    // agent whose screen doesn't tell. A program that is no agent, such as a shell, is typed to as it is.
    Task<bool> sendOntoEmptyLine(QString address, QString text, Words words = Words::others);
    // Unknown for an agent whose screen doesn't tell, empty for a program that is no agent.
    Task<ScreenDetect::InputLine> inputLine(QString address);
    Task<> keys(QString address, QStringList names);

    // The screen, under as many lines of history as asked for; without `faint`, dim text reads as blanks.
    Task<QString> read(QString address, int lines = 0, bool faint = true);

    // Presses the option's key, provided that the screen still shows this very question.
    Task<> answer(QString address, ScreenDetect::Question question, qint64 option);

    Task<> interrupt(QString address);

    // Interrupts a working agent and waits, for a few seconds at most, until it takes input again.
    Task<> interruptAndWait(QString address);

    Task<> stop(QString address);
    Task<> label(QString address, RuntimeTerminal::Labels labels);
    Task<> remove(QString address);

    Task<std::shared_ptr<TerminalStream>> attach(QString address, int cols, int rows, int history, bool observe,
                                                 TerminalStream::DataHandler onData,
                                                 TerminalStream::CloseHandler onClose);

    Task<> addMachine(QString target, std::optional<QString> name = {});
    Task<> removeMachine(QString id);

    // What an agent has changed since its worktree was made, or a checkout since `base` or its last commit.
    Task<QString> changes(RuntimeTerminal terminal);
    Task<QString> changes(QString folder, std::optional<QString> base = {});

    // The same in one line; nothing where there is no telling.
    Task<std::optional<QString>> changeSummary(RuntimeTerminal terminal);
    Task<std::optional<QString>> changeSummary(QString folder, std::optional<QString> base = {});

    // Starts the background runner unless it runs already or there is a reason not to, which is then published.
    Task<> ensureBackgroundUp();
    std::optional<QString> backgroundUpSkip() const { return m_backgroundUpSkip; }

    // A shorter place for the runtime's socket, when its own choice would be too long for a socket address.
    static std::optional<QString> shortSocket(const QString& session, const Environment& environment);

private:
    // What the application set, kept in its own folder, since the terminals outlive it. A home without that file (or
    // with one that doesn't read) is one that an older version used, whose labels are taken as they are once.
    void loadOwnLabels();
    void saveOwnLabels();
    void adoptLabels(const QList<RuntimeTerminal>& listed);

    Task<> prepareEnvironment();
    Task<> installRuntime();
    Task<std::optional<QString>> installedVersion();
    Task<> connect();
    Task<> synchronize(std::weak_ptr<RuntimeConnection> link, bool newServer);
    void endWithTheServer(const QList<RuntimeTerminal>& listed);
    void missed(const std::optional<QList<RuntimeTerminal>>& listed);
    void dropped(const QString& message);

    RuntimeConnection& connection() const;
    Task<QJsonValue> call(QString method, QJsonObject params = {});
    template <typename T>
    Task<QList<T>> list(QString method, QString key, QJsonObject params = {});
    Task<QList<RuntimeTerminal>> listTerminals();

    // On the link that was current when the work began, whose terminals the plan's name was chosen among.
    Task<RuntimeTerminal> run(std::weak_ptr<RuntimeConnection> link, QJsonObject params);
    Task<> typeWhenReady(QString address, QString task);
    FailureHandler noticeWith(const QString& lead);

    Options m_options;
    QString m_session;
    QProperty<Phase> m_phase;
    QProperty<QList<RuntimeMachine>> m_machines;
    QProperty<QList<RuntimeTemplate>> m_templates;
    QProperty<std::optional<QString>> m_version;
    QProperty<Environment> m_environment;
    QProperty<std::optional<QString>> m_backgroundUpSkip;
    bool m_startingRunner = false;
    bool m_adoptsLabels = false;
    QString m_binary;
    std::optional<qint64> m_server; // the process id in the hello of the runtime's server
    QMap<QString, QString> m_screens; // the one that each agent's terminal showed when it was last read
    QMap<QString, QString> m_lastScreens; // of the terminals that ended with a server, which can read them no more
    std::shared_ptr<RuntimeConnection> m_connection;
    Poller m_poller;
    QTimer m_retry;
    TaskScope m_scope; // last, so that the requests which die with the connection find it ended
};

} // namespace lumvane
