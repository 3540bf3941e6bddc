#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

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
// The path of the controlling terminal.
std::optional<QString> tty(Pid pid);
std::optional<QString> name(Pid pid);
std::optional<QStringList> arguments(Pid pid);
std::optional<QString> environment(const QString& variable, Pid pid);
std::optional<QString> cwd(Pid pid);

// Asks one process to end. False when it exists and may not be signalled.
bool terminate(Pid pid);

} // namespace lumvane::Processes
