#pragma once

#include "base/Task.h"
#include "core/worktrees/WorktreeRepo.h"

#include <QMap>
#include <QStringList>

// Which repositories and worktrees there are, and what they take on disk. Calls block and never fail.
namespace lumvane::WorktreeInventory {

// The repository folders that the command-line tool has been told about.
QStringList configuredPaths();

// One record for each distinct repository, and an empty one for each folder that lies in none.
QList<WorktreeRepo> repositories(const QStringList& paths);

// Reads `git worktree list --porcelain -z`.
QList<WorktreeEntry> parseWorktrees(const QString& text);

// Leaves out what has one of the names, at any depth.
std::optional<qint64> diskBytes(const QString& path, bool excludingGit = false, const QStringList& excluding = {});

// Measures several folders in one go; nothing at all when one of them can't be read whole or is gone.
QMap<QString, qint64> diskUsage(const QStringList& paths, const QStringList& excluding, Duration timeout);

// With links resolved; unchanged when it doesn't exist.
QString canonical(const QString& path);

// A program's standard output, or nothing unless it ran and succeeded.
std::optional<QString> output(const QString& program, const QStringList& arguments, Duration timeout);

} // namespace lumvane::WorktreeInventory
