#pragma once

#include "core/worktrees/WorktreeHealth.h"
#include "core/worktrees/WorktreeRepo.h"

#include <QMap>
#include <QStringList>

// Judges and removes worktrees and build folders. When in doubt it keeps the data and says why. Every call blocks.
namespace lumvane::WorktreeCleanup {

// Every worktree but a bare one, in git's order. They are inspected side by side.
QList<WorktreeHealth> inspect(const WorktreeRepo& repo);
WorktreeHealth inspect(const WorktreeEntry& entry, bool isMain);

// The entries of `git status --porcelain -z`.
int parseStatusCount(const QString& text);

// How many commits of `revision` are on no remote branch, main or master.
std::optional<int> unpushed(const QString& revision, const QString& folder);

struct Removal {
    bool force = false; // its uncommitted changes go too
    bool deleteBranch = false; // only if saved
};

// `confirmed` is what the user saw. Looks again first, and fails rather than lose more than that.
void remove(const WorktreeHealth& confirmed, const QString& repository, Removal how = {});

// Deletes a branch whose commits are all on a remote branch, main or master; whether it did.
bool deleteIfSaved(const QString& branch, const QString& repository);

// The build output and dependency caches down to `maxDepth` + 1 levels below a folder, sorted, by their real paths.
QStringList buildFolders(const QString& folder, int maxDepth);
// Whether a path below `folder` lies in a folder that buildFolders() would name, at whatever depth.
bool isBuildOutput(const QString& folder, const QString& relative);
QMap<QString, qint64> sizes(const QStringList& folders);

// Takes what buildFolders() found, skips what is no build folder, and stops at the first failure.
void clearBuildFolders(const QStringList& folders);

} // namespace lumvane::WorktreeCleanup
