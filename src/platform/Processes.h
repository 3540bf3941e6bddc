#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

#include <chrono>
#include <optional>

// Facts about other processes. Every answer is a snapshot and may be absent; a zombie counts as gone.
namespace lumvane::Processes {

using Pid = qint32;

QList<Pid> all();
bool isAlive(Pid pid);

// Never the init process.
std::optional<Pid> parent(Pid pid);
// `pid` itself, then its parent, grandparent and so on: at most `limit` entries.
QList<Pid> ancestors(Pid pid, int limit);

std::optional<QDateTime> started(Pid pid);
// The session that it is in, by the id of the process that leads it.
std::optional<Pid> session(Pid pid);
// The path of the controlling terminal.
std::optional<QString> tty(Pid pid);
std::optional<QString> name(Pid pid);
// The path of the program file that it runs; for a script, its interpreter.
std::optional<QString> executable(Pid pid);
std::optional<QStringList> arguments(Pid pid);
std::optional<QString> environment(const QString& variable, Pid pid);
std::optional<QString> cwd(Pid pid);
// The files and folders that a process holds open, by their paths; not its sockets, pipes and the like.
QStringList openFiles(Pid pid);

// What a process costs, and where it stands.
struct Sample {
    Pid parent = 0;
    qint64 bytes = 0; // shared memory counts in proportion, so that processes can be added up
    double cpu = 0; // percent of one core
    QString path = {}; // the program, by the name that it was started under
    std::optional<QString> directory = {};
    bool hasTerminal = false;

    bool operator==(const Sample&) const = default;
};

// The time that a living process's first thread has run or waited to run so far: what it asked of the processors,
// however busy they were. Where the kernel doesn't tell, the processor time of all its threads.
std::optional<std::chrono::nanoseconds> wantedTime(Pid pid);
// The times that a living process's first thread has gone to sleep of its own accord so far, to wait for something.
// One that runs without end never does; one that is only kept waiting by a busy computer still does.
std::optional<qint64> timesSlept(Pid pid);
// The memory that a living process holds, in bytes, shared pages in full.
std::optional<qint64> residentBytes(Pid pid);

// Every process. Blocks for `interval`, over which the processor time is measured.
QMap<Pid, Sample> sample(std::chrono::milliseconds interval);
// Every process, where it stands, with no cost: quick, as neither memory nor processor time is measured.
QMap<Pid, Sample> places();
// The processor time of every process over `interval`, for which it blocks, in percent of one core. Quick otherwise.
QHash<Pid, double> busy(std::chrono::milliseconds interval);
// The memory of those processes that live, as in a sample. Slow for each: the kernel walks what it maps.
QHash<Pid, qint64> memory(const QList<Pid>& pids);

// The TCP ports that processes listen on, ascending. Other users' processes don't show theirs.
QMap<Pid, QList<int>> listeningPorts();

// Asks one process to end. False when it exists and may not be signalled.
bool terminate(Pid pid);

} // namespace lumvane::Processes
