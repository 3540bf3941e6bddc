#pragma once

#include <QDateTime>

#include <optional>

namespace lumvane {

// What removing a worktree would lose.
struct WorktreeHealth {
    enum class Verdict { main, locked, missing, unreadable, changes, unpushed, recent, ready };

    QString path;
    QString branch;
    bool isMain = false;
    bool locked = false;
    bool missing = false;
    bool unreadable = false; // git couldn't answer, so the counts say nothing and it can't be removed
    int changes = 0;
    int unpushed = 0; // commits that are on no remote branch, main or master
    std::optional<QDateTime> lastActivity = {};

    QString id() const { return path; }
    Verdict verdict(const QDateTime& now, double recentHours = 24) const;

    bool operator==(const WorktreeHealth&) const = default;
};

} // namespace lumvane
