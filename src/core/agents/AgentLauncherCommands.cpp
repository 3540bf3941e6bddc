/*
 * Composes the shell text that starts an agent, and rebuilds a request from a terminal that ran
 * one. commandLine() joins the request's words with what toolOptions() and taskArgument() add,
 * each of which depends on the program that toolOf() finds. A task that taskArgument() declines is
 * left for the caller to have typed, so both must judge by the same request.
 */
#include "core/agents/AgentLauncher.h"

#include "base/ShellWords.h"
#include "base/Strings.h"
#include "core/link/RuntimeTerminal.h"
#include "core/link/StatusHook.h"
#include "core/link/TerminalLabels.h"

namespace lumvane::AgentLauncher {
namespace {

// No known program gives an empty name, which matches none of the tools below.
QString toolOf(const QStringList& words)
{
    return ShellWords::programName(words).value_or(QString());
}

// What the tool is told besides the request's own words, unless they say it already.
QStringList toolOptions(const NewAgent& agent)
{
    const QString tool = toolOf(agent.argv);
    const auto effort = Strings::nonEmpty(agent.effort);
    QStringList options;
    if (tool == "claude" && effort && !agent.argv.contains("--effort"))
        options << "--effort" << *effort;
    // Any word that mentions the setting counts as the user's own choice. The quotes belong to the
    // word: "max" gives model_reasoning_effort="xhigh".
    if (tool == "codex" && effort && agent.argv.filter("model_reasoning_effort").isEmpty())
        options << "-c" << "model_reasoning_effort=\"" + (*effort == "max" ? "xhigh" : *effort) + "\"";
    if (tool == "codex" && !agent.argv.contains("--no-daemon"))
        options << "--no-daemon";
    return options;
}

} // namespace

// Wider than the table in taskArgument(): "amp" counts as an agent, but its task has to be typed.
const QStringList& agentTools()
{
    static const QStringList tools{"claude", "codex",   "gemini", "agy",   "opencode", "qwen", "cursor-agent",
                                   "amp",    "copilot", "crush",  "goose", "droid",    "kimi", "pi",
                                   "vore",   "grok",    "devin",  "vibe",  "mirror",   "zcode"};
    return tools;
}

std::optional<QStringList> taskArgument(const NewAgent& agent)
{
    // An empty list means that the task follows as a bare word. "fix it" becomes ["fix it"] for
    // claude and ["-i", "fix it"] for gemini.
    static const QMap<QString, QStringList> wordsBeforeTask{
        {"claude", {}},   {"codex", {}}, {"gemini", {"-i"}}, {"agy", {"-i"}}, {"opencode", {"--prompt"}},
        {"qwen", {"-i"}}, {"grok", {}},  {"pi", {}},
    };
    const QString tool = toolOf(agent.argv);
    if (agent.typeTask || !agent.task || !wordsBeforeTask.contains(tool))
        return std::nullopt;
    if (!agent.task->startsWith(u'-'))
        return wordsBeforeTask.value(tool) << *agent.task;

    // A task that begins as a list would be taken for an option. Only these two are known to honour "--".
    if (tool == "claude" || tool == "codex")
        return QStringList{"--", *agent.task};
    return std::nullopt;
}

QString commandLine(const NewAgent& agent, const std::optional<QString>& hook)
{
    const auto isProgram = [](const QString& word) { return ShellWords::programName({word}).has_value(); };
    // The tool's options go straight behind the program, ahead of any subcommand, and the task
    // comes last: ["codex", "resume", "x"] becomes codex --no-daemon resume x. If no word is a
    // program, the index lies past the end and mid() leaves all words in front.
    const auto afterProgram = std::ranges::find_if(agent.argv, isProgram) - agent.argv.begin() + 1;
    const QString line = ShellWords::join(agent.argv.mid(0, afterProgram) + toolOptions(agent)
                                          + agent.argv.mid(afterProgram) + taskArgument(agent).value_or(QStringList()));
    return hook ? StatusHook::adding(line, *hook) : line;
}

QString setupPrefix(const QString& setup, const QString& marker, QStringList hiding)
{
    // Sorted, so that the same keys give the same text in whatever order they come.
    hiding.sort();
    const QString withoutKeys = hiding.isEmpty() ? QString() : "env -u " + hiding.join(" -u ") + " ";
    // Quoting makes the setup one word for `sh -c`, so a `;` or `&&` in it stays inside. `||`
    // covers the message alone; the marker's removal and the agent follow either way.
    return withoutKeys + "sh -c " + ShellWords::quote(setup)
        + " || echo 'Setup failed. Starting the agent anyway.'; rm -f " + ShellWords::quote(marker) + "; ";
}

std::optional<NewAgent> resume(const RuntimeTerminal& terminal)
{
    static const QMap<QString, QString> resumeWords{{"claude", "--resume"}, {"codex", "resume"}};
    auto argv = terminal.startedWith();
    if (!argv || argv->isEmpty())
        return std::nullopt;

    const QString word = resumeWords.value(toolOf(*argv));
    const auto session = Strings::nonEmpty(terminal.label(TerminalLabels::session));
    // ["codex"] with session "x" becomes ["codex", "resume", "x"]. Words that already resume are
    // left alone, so a second restart doesn't add the pair again.
    if (session && !word.isEmpty() && !argv->contains(word))
        *argv << word << *session;

    // The task isn't typed again, but it goes on naming the session.
    const auto worktree = terminal.label(TerminalLabels::worktree);
    // The old worktree is given as the folder to start in, so the agent returns to its files.
    return NewAgent{.argv = *argv,
                    .name = terminal.name,
                    .cwd = worktree ? worktree : terminal.cwd,
                    .machine = terminal.machine(),
                    .taskLabel = Strings::nonEmpty(terminal.label(TerminalLabels::task))};
}

} // namespace lumvane::AgentLauncher
