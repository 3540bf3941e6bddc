#pragma once

#include "core/worktrees/WorktreeRepo.h"
#include "platform/Processes.h"

#include <QHash>
#include <QSet>

#include <chrono>
#include <functional>

namespace lumvane {

// A coding agent that no other agent started.
struct AgentProcess {
    Processes::Pid id = 0;
    QString tool = {};
    qint64 bytes = 0; // with all that it started
    std::optional<QString> directory = {};

    bool operator==(const AgentProcess&) const = default;
};

// A process that listens on TCP ports, together with those below it that listen from the same folder.
struct LocalServer {
    Processes::Pid id = 0;
    QString name = {};
    QList<int> ports = {}; // ascending
    qint64 bytes = 0; // with all that it started
    std::optional<QString> directory = {};
    std::optional<Processes::Pid> agent = {};
    bool background = false; // started by no agent and from no terminal

    bool operator==(const LocalServer&) const = default;
};

// A running Docker container.
struct LocalContainer {
    QString id;
    QString name = {};
    QString image = {};
    QList<int> ports = {}; // published, ascending
    QString project = {}; // these two are Compose's, or empty
    QString directory = {};
    double cpu = 0;
    qint64 bytes = 0;

    bool operator==(const LocalContainer&) const = default;
};

struct Load {
    double cpu = 0; // percent of one core
    qint64 bytes = 0;

    Load operator+(const Load& other) const { return {cpu + other.cpu, bytes + other.bytes}; }
    bool operator==(const Load&) const = default;
};

// What runs on this computer at one moment, and what it costs.
struct LocalUsage {
    using Pid = Processes::Pid;
    using Row = Processes::Sample;
    using Containers = QList<LocalContainer>;

    QMap<Pid, Row> rows = {};
    QList<AgentProcess> agents = {}; // most memory first
    QList<LocalServer> servers = {}; // by lowest port
    std::optional<Containers> containers = {}; // absent when Docker doesn't answer
    bool measured = false; // whether the costs are in, or every process still costs nothing

    // What a snapshot's costs are measured with.
    struct Meter {
        std::function<QHash<Pid, double>()> cpu; // of every process
        std::function<QHash<Pid, qint64>(const QList<Pid>&)> bytes;
    };
    static Meter processMeter(); // blocks for half a second or more

    // Where every process works and what listens, found quickly: nothing costs anything until it is measured.
    // `knownTools` names agents whose program's name doesn't tell. One pass over the processes serves every caller
    // that asks while it is being taken and for a moment after, two seconds unless told otherwise: the pages that ask
    // poll far slower, and open together.
    static std::optional<LocalUsage> now(const QHash<Pid, QString>& knownTools = {});
    // As `now`, from a pass that begins after the call: for a decision that mustn't rest on a moment ago.
    static std::optional<LocalUsage> current(const QHash<Pid, QString>& knownTools = {});
    static void reusePassesFor(std::chrono::milliseconds period);
    static int passesTaken(); // over the processes, since the program started

    // Measures the processor time of every process, and the memory of those that count towards the folders (as in
    // `load`) and of every agent with all that it started. Memory is the slow part, so the rest keeps costing none:
    // a server outside the folders shows no memory. Blocks, so a page shows what it has found before this.
    void measure(const QStringList& folders, const Meter& meter = processMeter());
    static LocalUsage make(const QMap<Pid, Row>& rows, const QHash<Pid, QString>& knownTools,
                           const QMap<Pid, QList<int>>& ports, const QHash<Pid, QString>& commands,
                           const std::optional<Containers>& containers);

    // Each process counts for at most one of the folders; containers don't count.
    QMap<QString, Load> load(const QStringList& folders) const;
    // The folder that each process counts for, of those that count for one.
    QHash<Pid, QString> payers(const QStringList& folders) const;
    double cpu() const;

    // The folders in which a process of any kind works or holds a file open, other than this program and what it
    // runs to look at them. Reads what each process holds open.
    QSet<QString> occupied(const QStringList& folders) const;

    // The projects in which agents or servers run. Reads the disk.
    QSet<QString> projectFolders() const;

    static QString serverName(const QString& command, const QString& path);

    // The innermost of the folders that holds the path.
    static std::optional<QString> folder(const std::optional<QString>& path, const QStringList& folders);

    static std::optional<Containers> docker(); // blocks
    static Containers parseContainers(const QString& listing);
    static Containers addStats(const QString& statistics, Containers containers);

    // The worktree that a container was started from, else the main checkout that it is named after.
    static std::optional<QString> worktree(const LocalContainer& container, const QList<WorktreeRepo>& repos);

    bool operator==(const LocalUsage&) const = default;
};

} // namespace lumvane
