#pragma once

#include "base/Poller.h"
#include "core/resources/LocalUsage.h"

#include <QDeadlineTimer>
#include <QProperty>

namespace lumvane {

class FolderSizes;

// What some projects cost this computer. A member of the view that shows the figures.
class ProjectUsageStore {
public:
    struct Usage {
        Load load = {}; // of what works in the project's folder and worktrees
        int worktrees = 0; // with the main checkout
        std::optional<qint64> disk = {}; // nothing until all is measured, and outside a repository

        bool operator==(const Usage&) const = default;
    };

    explicit ProjectUsageStore(FolderSizes& sizes);

    // Polls these projects from now on, in place of the earlier ones.
    void watch(const QStringList& paths);

    // Nothing until the project has been read; from then on the other two are known too.
    std::optional<Usage> byProject(const QString& path) const;
    qint64 memoryBytes() const { return m_memoryBytes; }
    int cores() const { return m_cores; }

private:
    Task<> pass(QStringList paths);
    Task<> read(QStringList paths);
    Task<> measureDisk();

    FolderSizes& m_sizes;
    QProperty<QMap<QString, WorktreeRepo>> m_repos;
    QProperty<QHash<QString, Load>> m_loads;
    QProperty<qint64> m_memoryBytes;
    QProperty<int> m_cores;
    QDeadlineTimer m_diskPassDue;

    Poller m_poller;
    TaskScope m_scope;
};

} // namespace lumvane
