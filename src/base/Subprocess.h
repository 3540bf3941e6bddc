#pragma once

#include "base/Environment.h"
#include "base/Task.h"

#include <QStringList>

class QProcess;

// Runs an outside program to its end. PATH is not searched, no shell is involved, and standard input is empty.
// A program past its time-out is asked to end (status 15) with all that it started, and killed 2 s later.
// Only a program that cannot be started is a Failure; its status is for the caller to judge.
namespace lumvane::Subprocess {

struct Options {
    std::optional<QString> cwd = {};
    std::optional<Environment> environment = {}; // complete; processEnvironment() when absent
    Duration timeout = 60s;
};

struct Output {
    int status = 0; // the exit code, or the number of the fatal signal
    QString stdout;
    QString stderr;

    bool operator==(const Output&) const = default;
};

// Blocks: for worker threads.
Output run(const QString& executable, const QStringList& arguments, const Options& options = {});

// For the main thread. Cancelling stops the program and throws Cancelled.
Task<Output> runAsync(QString executable, QStringList arguments, Options options = {}, CancelToken token = {});

// For long-lived children that are talked to: sets the process up, in a session of its own, ready for start().
void prepare(QProcess& process, const QString& executable, const QStringList& arguments, const Options& options);

// Asks a prepared process and its group to end, and kills them 2 s later. Returns at once; main thread only.
void stop(QProcess& process);

// The same for worker threads: blocks until they are gone.
void stopAndWait(QProcess& process);

} // namespace lumvane::Subprocess
