#pragma once

#include "base/Environment.h"
#include "core/history/FoundProject.h"

// Finds the projects that agents work in. It only reads; whatever can't be read gives no result.
namespace lumvane::ProjectScan {

struct Project {
    QString path; // with links resolved
    bool isRepository = false;

    bool operator==(const Project&) const = default;
};

// The project of a working folder under `home` or on a mounted volume: its repository's main checkout, else itself.
std::optional<Project> project(const QString& folder, const QString& home);
std::optional<QString> projectPath(const QString& folder);

// Cuts a path inside one of Claude Code's own worktrees back to the project's folder.
QString withoutWorktree(const QString& path);

// The project's path, also for a Claude Code worktree that has been removed.
std::optional<QString> root(const QString& folder, const QString& home);

// At most `bytes` from one end of a file. A character that is cut becomes U+FFFD.
enum class From { start, end };
std::optional<QString> text(const QString& file, From from, qint64 bytes);

// The string after the first or last `"key":` in raw JSON text, at any depth. No other occurrence is tried.
std::optional<QString> value(const QString& key, const QString& text, From from = From::start);

// The folder of Pi's conversations.
QString piSessions(const QString& home, const Environment& environment);

// Whether Claude Code, Codex, Vore Code or Pi has a folder of conversations.
bool hasHistory(const QString& home, const Environment& environment);

// The projects of their conversations of the last 90 days, last used first, each with those of the last 30 days that
// can be resumed. Reads a little of many files, so call it on a worker, after VoreHistory::refresh().
QList<FoundProject> find(const QString& home, const QDateTime& now, const Environment& environment);

} // namespace lumvane::ProjectScan
