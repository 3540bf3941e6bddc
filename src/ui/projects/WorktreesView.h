#pragma once

#include "app/projects/WorktreesStore.h"
#include "app/roles/Selection.h"
#include "ui/kit/Page.h"
#include "ui/projects/WorktreesOverview.h"

namespace lumvane {

class FolderSizes;
class LocalSessionStore;
class Navigation;
class RuntimeStore;
class ToolsStore;

// The Worktrees page: how loaded this computer is, what runs in which worktree, and what each takes on disk.
class WorktreesView : public Page {
public:
    // What the page measures, whose the processes are, and where they are shown.
    struct Needs {
        RuntimeStore& runtime;
        ToolsStore& tools;
        LocalSessionStore& local;
        FolderSizes& folderSizes;
        Navigation& navigation;
    };

    explicit WorktreesView(const Needs& needs);

    // The session that an agent's process belongs to: what every view calls it, and the page that shows it.
    struct Owner {
        QString title;
        std::optional<Selection> page = {};

        bool operator==(const Owner&) const = default;
    };
    static Owner owner(const AgentProcess& agent, const QList<AgentProcess>& all, const Needs& needs);

private:
    using Repository = WorktreesOverview::Repository;
    using Worktree = WorktreesOverview::Worktree;

    void addActions();
    Child macRows();
    Child running();
    Child repository(const Live<Repository>& repository);
    Child header(const Live<Repository>& repository);
    Child idleGroup(const Live<Repository>& repository);

    // The rows (WorktreesRows.cpp).
    Child worktreeRows(const Value<QList<Worktree>>& worktrees);
    Child worktreeRow(const Live<Worktree>& worktree);
    Child diskLabel(const QString& path);
    Child agentRows(const Value<QList<AgentProcess>>& agents);
    Child sessionLabel(const Value<std::optional<AgentProcess>>& agent);
    Child serverRows(const Value<QList<LocalServer>>& servers, bool placed);
    Child containerRows(const Value<QList<LocalContainer>>& containers, bool placed);
    QString cpuShare(double cpu) const;
    bool costsKnown() const; // what the processes cost, which comes after where they run

    Needs m_needs;
    WorktreesStore m_store;
    const Live<WorktreesOverview> m_overview;
};

} // namespace lumvane
