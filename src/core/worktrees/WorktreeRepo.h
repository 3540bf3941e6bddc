#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace lumvane {

// One worktree as git lists it.
struct WorktreeEntry {
    static constexpr auto detachedBranch = "Detached HEAD";
    static constexpr auto bareBranch = "Bare repository";

    QString path;
    QString branch = detachedBranch;
    QString head = {}; // the first 8 characters of the commit's id
    bool locked = false;
    bool prunable = false;
    bool bare = false;

    QString id() const { return path; }
    bool operator==(const WorktreeEntry&) const = default;
};

// A repository with its worktrees, the main one first. A folder that git can't answer for has only its `path`.
struct WorktreeRepo {
    QString path;
    std::optional<QString> commonDirectory = {};
    QList<WorktreeEntry> entries = {};

    QString id() const { return commonDirectory.value_or(path); }
    bool operator==(const WorktreeRepo&) const = default;
};

} // namespace lumvane
