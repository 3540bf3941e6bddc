/*
 * Gathers sessions into a tree of computers, their projects and the tools used in each. `current`
 * takes a snapshot from the stores, and the other methods derive a narrowed copy or a label from
 * it without changing it.
 */
#include "ui/org/OrgTree.h"

#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Format.h"
#include "base/Lists.h"
#include "base/Strings.h"
#include "core/agents/RuntimeStore.h"
#include "core/history/ProjectScan.h"

namespace lumvane {
namespace {

QList<ProjectSessions> projectsOn(const QString& machine, const QList<RuntimeTerminal>& terminals)
{
    const auto there = [&](const RuntimeTerminal& terminal) { return terminal.machine() == machine; };
    return ProjectSessions::group(Lists::filtered(terminals, there), {}, {}, {}, ProjectScan::withoutWorktree);
}

QList<ProjectBranch> allBranches(const QList<OrgTree::Computer>& computers)
{
    QList<ProjectBranch> branches;
    for (const OrgTree::Computer& computer : computers)
        branches += computer.branches;
    return branches;
}

} // namespace

OrgTree OrgTree::current(const RuntimeStore& runtime, const ToolsStore& tools, const QList<ProjectSessions>& projects)
{
    const QList<RuntimeTerminal> terminals = runtime.agents();
    const QSet<QString> archived = tools.archived();
    // Used for this computer and for the machines alike, so archived sessions are treated the same
    // way on both.
    const auto branch = [&](const ProjectSessions& project) {
        return ProjectBranch{project, ToolSessions::byTool(project, runtime, archived)};
    };

    OrgTree tree;
    // An entry without a machine name stands for this computer. It comes first and is there even
    // without projects.
    tree.computers.append({{}, Lists::mapped(projects, branch)});
    for (const RuntimeMachine& machine : runtime.machines())
        tree.computers.append({machine.name, Lists::mapped(projectsOn(machine.name, terminals), branch)});

    tree.tools = Lists::mapped(tools.found(), &CodingAgent::id);
    // Adds tools that have sessions but weren't found, such as one used only on another machine.
    for (const ProjectBranch& each : allBranches(tree.computers))
        tree.tools += Lists::mapped(each.tools, &ToolSessions::tool);
    tree.tools.removeDuplicates();
    // The list holds ids but is ordered by the titles that people see.
    std::ranges::stable_sort(
        tree.tools,
        [](const QString& left, const QString& right) { return Strings::compareLocalized(left, right) < 0; },
        CodingAgent::titleOf);
    return tree;
}

// Without a tool, all branches stay, even those with no tool groups. With one, branches left empty
// are dropped but their computers remain, so the page can say that there is nothing on them.
QList<OrgTree::Computer> OrgTree::only(const std::optional<QString>& tool) const
{
    if (!tool)
        return computers;
    QList<Computer> shown = computers;
    for (Computer& computer : shown) {
        for (ProjectBranch& branch : computer.branches)
            branch.tools.removeIf([&](const ToolSessions& group) { return group.tool != tool; });
        computer.branches.removeIf([](const ProjectBranch& branch) { return branch.tools.isEmpty(); });
    }
    return shown;
}

QString OrgTree::reach(const QString& tool) const
{
    // Counts branches, so a project present on two computers counts twice.
    const qsizetype count = allBranches(only(tool)).size();
    return count > 0 ? Format::plural(count, "project") : "No sessions";
}

QString OrgTree::subtitle() const
{
    qsizetype projects = 0;
    qsizetype sessions = 0;
    for (const ProjectBranch& branch : allBranches(computers)) {
        // A branch without a path adds no project, yet its sessions still count: one with two
        // sessions adds 0 and 2.
        projects += !branch.project.path.isEmpty();
        sessions += branch.sessions();
    }
    return QStringList{Format::plural(projects, "project"), Format::plural(tools.size(), "coding tool"),
                       Format::plural(sessions, "session")}
        .join("  ·  ");
}

} // namespace lumvane
