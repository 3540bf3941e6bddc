#pragma once

#include "core/worktrees/WorktreeHealth.h"
#include "ui/kit/Stack.h"
#include "ui/projects/Ticks.h"

namespace lumvane {

class FolderSizes;
class ProjectCleanupStore;

// A project's worktrees: how many could go, and a list from which to remove them or clear their build files.
class WorktreeCleanupRows : public View {
public:
    WorktreeCleanupRows(ProjectCleanupStore& store, const FolderSizes& sizes);

private:
    using Worktrees = QList<WorktreeHealth>;

    Child summary();
    QString readiness() const;
    void listOpens();
    Child list();
    Child row(const Live<WorktreeHealth>& worktree);
    Child footer();
    void askToRemove();
    void askToClear();

    Worktrees listed() const;
    Worktrees chosen() const;
    qint64 bytes(const Worktrees& worktrees) const;
    qint64 buildBytes(const Worktrees& worktrees) const;

    ProjectCleanupStore& m_store;
    const FolderSizes& m_sizes;
    const Live<bool> m_expanded;
    const Live<bool> m_showAll;
    const Live<QStringList> m_order; // fixed while the list is open, so that rows don't move under the pointer
    const Ticks<WorktreeHealth> m_ticks{&WorktreeHealth::path};
};

} // namespace lumvane
