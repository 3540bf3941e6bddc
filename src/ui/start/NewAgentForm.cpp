/*
 * Works out from the form's values whether a saved key applies, which variable it sets and what
 * request starts the session.
 */
#include "ui/start/NewAgentForm.h"

#include "base/ShellWords.h"
#include "base/Strings.h"
#include "core/cloud/APIKeys.h"

namespace lumvane {

bool NewAgentForm::takesKey() const
{
    return !keyLabels.isEmpty() && machine.isEmpty() && !tool.isShell() && !tool.isTemplate();
}

std::optional<QString> NewAgentForm::keyVariable() const
{
    // A custom command is matched by the program it names, since the custom tool's own id says
    // nothing about what will run.
    const QString program =
        tool.isCustom() ? ShellWords::programName(ShellWords::words(command)).value_or(QString()) : tool.id;
    return cloud::APIKeys::variable(keyLabel, program);
}

QString NewAgentForm::keyNote() const
{
    if (keyLabel.isEmpty())
        return {};
    if (const auto variable = keyVariable())
        return "Sets " + *variable + " for this session. The key stays out of its command line.";
    return "Name the key after its variable, like ANTHROPIC_API_KEY, to use it with this tool.";
}

NewAgent NewAgentForm::request() const
{
    NewAgent agent = tool.request(machine, folder, worktree);
    if (tool.isCustom())
        agent.argv = ShellWords::words(command);
    if (!name.isEmpty())
        agent.name = name;
    // On another machine the local folder has no meaning, so the working folder comes from
    // remoteFolder alone.
    if (agent.machine)
        agent.cwd = Strings::nonEmpty(remoteFolder);
    return agent;
}

} // namespace lumvane
