#pragma once

#include "app/projects/FolderSizes.h"
#include "core/resources/LocalUsage.h"

namespace lumvane {

// What runs where, in the order of the Worktrees page.
struct WorktreesOverview {
    // Where a server or container runs: "shop · main", and that worktree's path. Both are empty when it is unknown.
    struct Place {
        QString label;
        QString path;

        bool operator==(const Place&) const = default;
    };

    struct Worktree {
        WorktreeEntry entry;
        Load load = {};
        QList<AgentProcess> agents = {};
        QList<LocalServer> servers = {};
        QList<LocalContainer> containers = {};

        QString id() const { return entry.path; }
        bool active() const { return !agents.isEmpty() || !servers.isEmpty() || !containers.isEmpty(); }
        bool operator==(const Worktree&) const = default;
    };

    // Its worktrees: those that use memory by how much, then the others by their size.
    struct Repository {
        WorktreeRepo repo;
        Load load = {};
        QList<Worktree> active = {};
        QList<Worktree> idle = {};

        QString id() const { return repo.id(); }
        bool operator==(const Repository&) const = default;
    };

    QList<Repository> repositories; // most memory first
    QList<LocalServer> servers; // those in a worktree
    QList<LocalContainer> containers;
    QList<AgentProcess> outsideAgents;
    QHash<LocalUsage::Pid, Place> serverPlaces;
    QHash<QString, Place> containerPlaces;

    static WorktreesOverview make(const QList<WorktreeRepo>& repos, const LocalUsage& usage,
                                  const FolderSizes::Measurements& sizes);

    bool operator==(const WorktreesOverview&) const = default;
};

} // namespace lumvane
