/*
 * Joins git's worktrees with a snapshot of local usage and the measured folder sizes into one
 * plain value. Agents, servers and containers are first sorted into a map of worktrees by path;
 * arrange() then copies the worktrees out of it, so the map has to be complete before the
 * repositories are built.
 */
#include "ui/projects/WorktreesOverview.h"

#include "base/Lists.h"
#include "base/Paths.h"
#include "ui/projects/ProjectText.h"

namespace lumvane {
namespace {

using Repository = WorktreesOverview::Repository;
using Worktree = WorktreesOverview::Worktree;

Repository arrange(const WorktreeRepo& repo, const QHash<QString, Worktree>& byPath,
                   const FolderSizes::Measurements& sizes)
{
    // Memory in use outranks any size on disk; worktrees that use the same memory keep git's order.
    constexpr qint64 inUse = qint64(1) << 50;
    // The offset is 2^50 bytes: a worktree using 200 MB of memory ranks above an idle one that
    // takes 900 GB on disk.
    const auto rank = [&](const Worktree& each) {
        return each.load.bytes > 0 ? each.load.bytes + inUse : sizes[each.id()].bytes;
    };
    const auto all = Lists::largestFirst(
        Lists::mapped(repo.entries, [&](const WorktreeEntry& entry) { return byPath[entry.path]; }), rank);
    // Both lists keep the ranking. What splits them is having an agent, server or container, not
    // the memory used.
    return {repo, Lists::sum(all, &Worktree::load), Lists::filtered(all, &Worktree::active),
            Lists::filtered(all, std::not_fn(&Worktree::active))};
}

} // namespace

WorktreesOverview WorktreesOverview::make(const QList<WorktreeRepo>& repos, const LocalUsage& usage,
                                          const FolderSizes::Measurements& sizes)
{
    QHash<QString, Worktree> byPath;
    QHash<QString, Place> places;
    for (const WorktreeRepo& repo : repos) {
        for (const WorktreeEntry& entry : repo.entries) {
            byPath[entry.path] = {entry};
            places[entry.path] = {ProjectText::joined({Paths::lastComponent(repo.path), entry.branch}), entry.path};
        }
    }
    const QStringList paths = byPath.keys();
    const auto loads = usage.load(paths);
    for (Worktree& worktree : byPath)
        worktree.load = loads.value(worktree.id());

    WorktreesOverview overview;
    for (const AgentProcess& agent : usage.agents) {
        // An agent goes to exactly one place: its worktree or the outside list.
        const auto folder = LocalUsage::folder(agent.directory, paths);
        (folder ? byPath[*folder].agents : overview.outsideAgents).append(agent);
    }
    for (const LocalServer& server : usage.servers) {
        // A server outside every worktree is left out altogether.
        if (const auto folder = LocalUsage::folder(server.directory, paths)) {
            byPath[*folder].servers.append(server);
            overview.servers.append(server);
            overview.serverPlaces[server.id] = places[*folder];
        }
    }
    // Containers are all kept; only those matched to a worktree get a place.
    overview.containers = usage.containers.value_or(LocalUsage::Containers());
    for (const LocalContainer& container : std::as_const(overview.containers)) {
        if (const auto folder = LocalUsage::worktree(container, repos)) {
            byPath[*folder].containers.append(container);
            overview.containerPlaces[container.id] = places[*folder];
        }
    }
    overview.repositories = Lists::largestFirst(
        Lists::mapped(repos, [&](const WorktreeRepo& repo) { return arrange(repo, byPath, sizes); }),
        [](const Repository& each) { return each.load.bytes; });
    return overview;
}

} // namespace lumvane
