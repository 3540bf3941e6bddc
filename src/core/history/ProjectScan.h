#pragma once

#include <QString>

#include <optional>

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

} // namespace lumvane::ProjectScan
