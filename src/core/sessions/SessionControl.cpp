#include "core/sessions/SessionControl.h"

#include "base/Names.h"
#include "base/Paths.h"
#include "core/sessions/SessionRecords.h"
#include "core/setup/CodingAgent.h"
#include "platform/Processes.h"

#include <QDeadlineTimer>
#include <QHash>

namespace lumvane::SessionControl {
namespace {

constexpr Duration checkInterval = 100ms;

bool isRunning(const ClaudeSession& session)
{
    return Processes::isAlive(session.pid) && !SessionRecords::pidWasReused(session);
}

// A record can name any process of the user's, so only one that runs the session's own tool is signalled: the tool's
// program itself, or an interpreter running it or its package's script.
bool runsTool(const ClaudeSession& session)
{
    const auto agent = CodingAgent::withID(session.tool);
    if (!agent)
        return false;
    static const QSet<QString> interpreters{"node", "bun", "deno", "sh", "dash", "bash", "zsh", "python3", "python"};
    const QStringList words = Processes::arguments(session.pid).value_or(QStringList());
    const QString first = Paths::lastComponent(words.value(0));
    const QString executable = Paths::lastComponent(Processes::executable(session.pid).value_or(""));
    if (first == agent->id || executable == agent->id)
        return true;
    if (!interpreters.contains(first) && !interpreters.contains(executable))
        return false;
    const QString script = words.value(1);
    const bool inPackage = agent->package && script.contains("/node_modules/" + *agent->package + u'/');
    return Paths::lastComponent(script) == agent->id || inPackage;
}

} // namespace

bool ownsTerminal(const ClaudeSession& session)
{
    return Processes::tty(session.pid).has_value();
}

std::optional<QString> runtimeTerminal(const ClaudeSession& session, const QString& runtimeSession)
{
    if (!ownsTerminal(session)
        || Processes::environment("QX_SESSION", session.pid).value_or("default") != runtimeSession)
        return std::nullopt;
    return Processes::environment("QX_TERMINAL_ID", session.pid);
}

NewAgent resumed(const ClaudeSession& session)
{
    // A tool that resumes no conversation of its own is taken for Claude Code, whose records name no tool.
    const auto own = CodingAgent::of(session.tool);
    const auto agent = own.resume ? own : *CodingAgent::withID("claude");
    return {
        .argv = {agent.id, *agent.resume, session.sessionID},
        .cwd = session.cwd,
        .taskLabel = session.name,
    };
}

Task<> end(ClaudeSession session, Duration timeout, CancelToken token)
{
    const QString name = Names::shown(session.displayName());
    if (!isRunning(session))
        throw Failure(name + " has already stopped.");
    if (!ownsTerminal(session))
        throw Failure(name + " runs in " + session.whereLabel() + ". Stop it there.");
    if (!runsTool(session))
        throw Failure("Couldn't stop " + name + ": the process that it names isn't " + session.toolName()
                      + ", so it was left running.");
    if (!Processes::terminate(session.pid))
        throw Failure("Couldn't stop " + name + ".");

    for (const QDeadlineTimer deadline(timeout); Processes::isAlive(session.pid);) {
        if (deadline.hasExpired()) {
            throw Failure(name + " didn't stop. Close it in " + session.whereLabel()
                          + ", then continue it from Past sessions.");
        }
        co_await delay(checkInterval, token);
    }
}

} // namespace lumvane::SessionControl
