#pragma once

#include <QDateTime>
#include <QMap>
#include <QStringList>

#include <optional>

namespace lumvane {

// What removing a worktree would lose.
struct WorktreeHealth {
    enum class Verdict { main, locked, missing, unreadable, changes, unpushed, recent, ready };

    // What the counts stand for, as it was when inspected: removal looks again and keeps a worktree whose work is
    // not what the user was asked about, also when there is just as much of it.
    struct Work {
        QMap<QString, QByteArray> files = {}; // each changed, untracked or ignored path with a digest of it
        QByteArray staged = {}; // a digest of how the index differs from HEAD
        QByteArray commits = {}; // of the unpushed ones

        bool operator==(const Work&) const = default;
    };

    QString path;
    QString branch;
    bool isMain = false;
    bool locked = false;
    bool missing = false;
    bool unreadable = false; // git couldn't answer, so the counts say nothing and it can't be removed
    int changes = 0;
    int unpushed = 0; // commits that are on no remote branch, main or master
    std::optional<QDateTime> lastActivity = {};
    QStringList ignored = {}; // what git ignores that is no build output, such as a hand-written .env
    Work work = {};

    QString id() const { return path; }
    Verdict verdict(const QDateTime& now, double recentHours = 24) const;

    bool operator==(const WorktreeHealth&) const = default;
};

} // namespace lumvane
