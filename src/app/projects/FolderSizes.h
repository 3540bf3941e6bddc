#pragma once

#include "base/Dates.h"
#include "base/Deferred.h"
#include "base/TaskScope.h"
#include "core/worktrees/WorktreeRepo.h"

#include <QHash>
#include <QProperty>

namespace lumvane {

// What the folders of repositories take on disk, for every page. Walking a folder is costly, so only one is walked at
// a time, and its size counts for half an hour.
class FolderSizes {
public:
    struct Measurement {
        qint64 bytes = 0;
        QDateTime date;

        bool operator==(const Measurement&) const = default;
    };
    using Measurements = QHash<QString, Measurement>;

    explicit FolderSizes(Clock clock = Dates::now);

    Measurements measured() const { return m_measured; } // by path, of any age
    std::optional<qint64> bytes(const QString& folder) const;

    // The shared Git data, then the worktrees; none outside a repository.
    static QStringList folders(const WorktreeRepo& repo);
    // Their sum, once every one of them is measured.
    static std::optional<qint64> total(const WorktreeRepo& repo, const Measurements& sizes);

    // Whether the folder was measured less than half an hour ago.
    bool isFresh(const QString& folder) const;
    // Measures one of those folders unless its size is fresh, and gives its size; none when measuring fails. Both
    // throw Cancelled.
    Task<std::optional<Measurement>> measure(WorktreeRepo repo, QString folder, CancelToken token);
    // Runs `walk`, another measure of folders, on a worker in its turn.
    Task<> inTurn(std::function<void()> walk, CancelToken token);

    void forget(const QString& folder);
    void clear();

private:
    Task<> after(Deferred<> turn, CancelToken token);

    Clock m_clock;
    QProperty<Measurements> m_measured;
    std::optional<QString> m_walking; // reset when what is being found is already out of date
    Deferred<> m_lastTurn;
    TaskScope m_scope;
};

} // namespace lumvane
