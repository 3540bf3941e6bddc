#pragma once

#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <optional>

namespace lumvane {

// The recent commits on a repository's default branch, or on its current one when it has no remote default.
struct RepoActivity {
    QList<int> perDay = {}; // oldest first, ending with today
    int authors = 0;
    int branches = 0;
    std::optional<QDateTime> lastCommit = {};
    QString lastSubject = {};
    std::optional<QString> remote = {}; // origin's address, without credentials

    // Blocks. Nothing for a folder without commits. `zone` says where one day ends and the next begins.
    static std::optional<RepoActivity> read(const QString& folder, int days, const QDateTime& now,
                                            const QTimeZone& zone = QTimeZone::systemTimeZone());

    int week() const;
    int month() const; // the whole window

    bool operator==(const RepoActivity&) const = default;
};

} // namespace lumvane
