/*
 * Turns a request into a Plan. plan() first refuses what can't be done, then settles a free name,
 * makes the worktree and the status hook, and builds either a template's "argv" or a shell "line".
 * The order counts: the name goes into the worktree's folder and branch, the worktree becomes the
 * working directory, and the line may add a label, so the labels go into the parameters last.
 */
#include "core/agents/AgentLauncher.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/ShellWords.h"
#include "base/Strings.h"
#include "core/link/RuntimeError.h"
#include "core/link/StatusHook.h"
#include "core/link/TerminalLabels.h"

namespace lumvane::AgentLauncher {
namespace {

// Limits the stem only; a suffix such as "-2" comes on top of it.
constexpr int maxNameLength = 28;
constexpr int maxArgvLabelLength = 1000;
constexpr int maxTaskLabelLength = 200;

QString toolWord(const QStringList& argv)
{
    if (argv.isEmpty())
        return "shell";
    return ShellWords::programName(argv).value_or(Paths::lastComponent(argv.first()));
}

// The names go unquoted into `export` lines and `env -u`, where "A;B" would be read as more shell
// text. The first unfit name throws.
void checkVariableNames(const QStringList& names)
{
    static const Regex variable("[A-Za-z_][A-Za-z0-9_]*");
    for (const QString& name : names) {
        if (!variable.matchesWhole(name))
            throw RuntimeError(name + " can't be an environment variable name.");
    }
}

// Runs before anything is written, so that a refused request leaves no trace.
void checkRequest(const NewAgent& agent, const QSet<QString>& templates)
{
    const bool hasSecrets = !agent.secrets.isEmpty();
    if (hasSecrets && agent.machine)
        throw RuntimeError("A saved key stays on this computer, so it can only go to an agent on this computer.");
    // Keys travel in the line that prepareLine() builds, and plan() builds none for an empty argv
    // or a lone template name.
    if (hasSecrets && (agent.argv.isEmpty() || templates.contains(agent.argv.first())))
        throw RuntimeError("A saved key can go to a tool or a command, not to a shell or a template.");
    // plan() relies on this: without a machine its folder falls back to home, so it is set
    // whenever a worktree is wanted.
    if (agent.worktree && agent.machine)
        throw RuntimeError("A worktree is made on this computer. On another machine, choose a folder there.");
    checkVariableNames(agent.secrets.keys());
}

QString makeRunFolder()
{
    const QString folder = LumvaneHome::path("run");
    Files::makeFolder(folder, 0700);
    return folder;
}

QJsonObject labelsFor(const NewAgent& agent, const std::optional<Worktree>& worktree)
{
    static const Regex commit("[0-9a-f]{7,64}");
    QJsonObject labels;
    if (!agent.argv.isEmpty()) {
        const auto argv = QString::fromUtf8(Json::compact(Json::encode(agent.argv)));
        labels[TerminalLabels::tool] = toolWord(agent.argv);
        labels[TerminalLabels::argv] = Strings::prefix(argv, maxArgvLabelLength);
    }
    // A label that is present but empty isn't replaced by the task; the terminal then gets no task
    // label.
    if (const auto task = Strings::nonEmpty(agent.taskLabel ? agent.taskLabel : agent.task))
        labels[TerminalLabels::task] = Strings::prefix(*task, maxTaskLabelLength);
    if (worktree) {
        labels[TerminalLabels::worktree] = worktree->dir;
        labels[TerminalLabels::branch] = worktree->branch;
        // The base can be empty when git couldn't name a commit; the label is then left out. Full
        // SHA-1 (40 digits) and SHA-256 (64 digits) ids both fit.
        if (commit.matchesWhole(worktree->base))
            labels[TerminalLabels::base] = worktree->base;
    }
    return labels;
}

// The shell line that loads the keys, runs the setup command and starts the agent, with the files that it relies on.
QString prepareLine(const NewAgent& agent, const std::optional<QString>& hook, Plan& plan, QJsonObject& labels)
{
    // Built from the inside out: each prepend() runs before what is already there, so the shell
    // loads the keys, then runs the setup, then starts the agent.
    QString line = commandLine(agent, hook);
    if (plan.worktree && plan.worktree->setup) {
        const QString marker = Paths::join(makeRunFolder(), "setup-" + Paths::lastComponent(plan.worktree->dir));
        // Written before the line can run, so that a missing marker means that the setup is over,
        // not that it has yet to begin.
        Files::write(marker, {});
        labels[TerminalLabels::setup] = marker;
        // The keys are already exported when the setup starts, so their names are passed on to be
        // hidden from it.
        line.prepend(setupPrefix(*plan.worktree->setup, marker, agent.secrets.keys()));
    }
    if (!agent.secrets.isEmpty()) {
        plan.secretFile = writeSecrets(agent.secrets);
        const QString file = ShellWords::quote(*plan.secretFile);
        // Sourced rather than run, so that the exports land in the shell that starts the agent;
        // the file is gone before the setup begins.
        line.prepend(". " + file + "; rm -f " + file + "; ");
    }
    return line;
}

} // namespace

Plan plan(const NewAgent& agent, const QSet<QString>& taken, const QSet<QString>& templates, std::optional<Size> size,
          const std::optional<Environment>& environment)
{
    checkRequest(agent, templates);
    const QString tool = toolWord(agent.argv);
    Plan plan;
    plan.name = agentName(Strings::nonEmpty(agent.name).value_or(tool), taken);

    // On another machine an unset folder stays unset, and no "cwd" is sent.
    auto folder = agent.machine ? agent.cwd : agent.cwd.value_or(Paths::home());
    if (agent.worktree) {
        plan.worktree = createWorktree(*folder, plan.name, environment);
        folder = plan.worktree->dir;
    }
    std::optional<QString> hook;
    if (tool == "claude" && !agent.machine)
        hook = StatusHook::install(StatusHook::path());

    auto labels = labelsFor(agent, plan.worktree);
    // Only a lone word counts as a template. With "review" among the templates, ["review"] is sent
    // as "argv", while ["review", "-x"] becomes a shell line.
    const bool isTemplate = agent.argv.size() == 1 && templates.contains(agent.argv.first());
    if (isTemplate)
        plan.params["argv"] =
            Json::encode(agent.task && !agent.typeTask ? agent.argv + QList{*agent.task} : agent.argv);
    else if (!agent.argv.isEmpty())
        plan.params["line"] = prepareLine(agent, hook, plan, labels);
    // The task goes one way only: what was not handed over as an argument above waits here to be
    // typed.
    if (isTemplate ? agent.typeTask : !taskArgument(agent))
        plan.pendingTask = Strings::nonEmpty(agent.task);

    plan.params["name"] = plan.name;
    plan.params["labels"] = labels;
    plan.params["no_parent"] = true;
    if (folder)
        plan.params["cwd"] = *folder;
    if (agent.machine)
        plan.params["on"] = *agent.machine;
    if (size)
        plan.params["size"] = QJsonObject{{"cols", size->cols}, {"rows", size->rows}};
    return plan;
}

QString agentName(const QString& wanted, const QSet<QString>& taken)
{
    static const Regex extension(R"(\.[a-z]+$)");
    static const Regex unfit("[^a-z0-9_.-]");
    // Lower case comes first, as both patterns know only small letters. "My Agent.sh" becomes "my
    // agent", then "myagent"; if that is taken, the loop below tries "myagent-2", then
    // "myagent-3".
    const QString stem =
        Strings::nonEmpty(wanted.toLower().remove(extension).remove(unfit).left(maxNameLength)).value_or("agent");
    QString name = stem;
    for (int number = 2; taken.contains(name); ++number)
        name = stem + "-" + QString::number(number);
    return name;
}

QString writeSecrets(const QMap<QString, QString>& secrets)
{
    checkVariableNames(secrets.keys());
    QString text;
    // Nothing is expanded between single quotes, so only the quote itself needs care: it's is
    // written as 'it'\''s'.
    for (const auto& [name, value] : secrets.asKeyValueRange())
        text += "export " + name + "='" + QString(value).replace(u'\'', R"('\'')") + "'\n";

    const QString folder = makeRunFolder();
    // A random name keeps agents that start at the same time from sharing a file that the first of
    // them deletes.
    const QString file = Paths::join(folder, "env-" + Uuid::random().upper() + ".sh");
    try {
        Files::write(file, text.toUtf8(), 0600);
    } catch (const Failure&) {
        throw RuntimeError("Couldn't write the agent's key file in " + folder + ".");
    }
    return file;
}

} // namespace lumvane::AgentLauncher
