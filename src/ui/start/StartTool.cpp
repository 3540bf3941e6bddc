/*
 * Turns the one string kept for a tool into its title and into the request that starts it. The
 * string alone tells the kinds apart: "shell", "custom", a "template:" prefix, or else a program's
 * name, so equality of ids is equality of tools.
 */
#include "ui/start/StartTool.h"

#include "core/setup/CodingAgent.h"

namespace lumvane {
namespace {

constexpr QLatin1String templatePrefix("template:");

QString program(const StartTool& tool)
{
    // "template:review" gives "review"; other ids are the program as they stand.
    return tool.isTemplate() ? tool.id.sliced(templatePrefix.size()) : tool.id;
}

} // namespace

// The tools that the start menus offer, in their order: not the whole catalog.
QList<StartTool> StartTool::codingTools()
{
    return {{"claude"}, {"codex"}, {"agy"}, {"opencode"}, {"vore"}, {"grok"}, {"pi"}};
}

StartTool StartTool::ofTemplate(const QString& name)
{
    return {templatePrefix + name};
}

bool StartTool::takesEffort() const
{
    return CodingAgent::of(id).effort;
}

bool StartTool::isTemplate() const
{
    return id.startsWith(templatePrefix);
}

QString StartTool::title() const
{
    if (isShell())
        return "Shell";
    return codingTools().contains(*this) ? CodingAgent::titleOf(id) : program(*this);
}

NewAgent StartTool::request(const QString& machine, const QString& folder, bool worktree) const
{
    // The program is a single argument: a typed command with spaces isn't split here.
    NewAgent agent = isShell() ? NewAgent{.name = id} : NewAgent{.argv = {program(*this)}};
    if (machine.isEmpty()) {
        agent.cwd = folder;
        agent.worktree = worktree && !isShell();
    } else {
        // The folder and the worktree are dropped here, as they belong to this computer.
        agent.machine = machine;
    }
    return agent;
}

} // namespace lumvane
