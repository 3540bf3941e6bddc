#pragma once

#include "app/tools/ToolsStore.h"
#include "base/Poller.h"

namespace lumvane {

class RuntimeStore;

// Installs, updates and signs in to coding tools by typing their commands into terminals of the runtime, and follows
// each on its screen. Its terminals end with it. The getters take a tool's id and can be watched.
class ToolSetups {
public:
    struct Setup {
        enum class Step { install, update, signIn };

        CodingAgent agent;
        QString address;
        Step step = Step::install;
        ToolsStore::State before;
        bool shown = false; // its terminal
        bool failed = false;
        bool asking = false;

        bool operator==(const Setup&) const = default;
    };

    // Refreshes the tools at once.
    ToolSetups(RuntimeStore& runtime, ToolsStore& tools);
    ~ToolSetups();

    std::optional<Setup> setup(const QString& id) const;
    std::optional<QString> error(const QString& id) const; // why the last setup didn't start
    bool canRun(const QString& id) const;

    // Does nothing while the tool has a setup.
    void run(const CodingAgent& agent, Setup::Step step);
    void toggleTerminal(const QString& id);
    void close(const QString& id);

private:
    Task<> open(Setup setup);
    Task<> whenQuiet(Setup setup);
    Task<QString> screen(QString address, int lines);
    bool current(const Setup& setup) const;
    void store(const Setup& setup);

    void watchSetups();
    Task<> pass();
    Task<> follow(QString id);
    void judge(Setup setup, int exitStatus);

    RuntimeStore& m_runtime;
    ToolsStore& m_tools;
    QProperty<QMap<QString, Setup>> m_setups;
    QProperty<QSet<QString>> m_opening; // until the command is typed
    QProperty<QHash<QString, QString>> m_errors;
    Poller m_poller;
    TaskScope m_scope;
};

} // namespace lumvane
