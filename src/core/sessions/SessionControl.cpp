#include "core/sessions/SessionControl.h"

#include "base/JsonFiles.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "core/sessions/ClaudeSessions.h"
#include "core/sessions/SessionRecords.h"
#include "core/setup/CodingAgent.h"
#include "platform/Processes.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QSet>

#include <array>

namespace lumvane::SessionControl {
namespace {

constexpr Duration checkInterval = 100ms;
constexpr int mostAncestors = 32;

// Where the tools hand their session to what they run: a tool resumed by another may have been given its own so.
constexpr std::array sessionVariables{"CLAUDE_CODE_SESSION_ID", "CODEX_THREAD_ID", "ANTIGRAVITY_CONVERSATION_ID"};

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

// Claude Code's own record of the process, which it keeps under the process's id; not one left by an earlier process
// that had the id.
std::optional<ClaudeSession> recordUnderPid(qint32 pid)
{
    const auto record = ClaudeSessions::parse(
        JsonFiles::bytes(Paths::join(ClaudeSessions::directory(), QString::number(pid) + ".json")));
    return record && record->pid == pid && !SessionRecords::pidWasReused(*record) ? record : std::nullopt;
}

// Which of our terminals' programs leads the session that the process is in, or is its ancestor.
std::optional<qint64> terminalOf(qint32 pid, const QList<qint64>& terminals)
{
    if (const auto leader = Processes::session(pid); leader && terminals.contains(*leader))
        return *leader;
    return Lists::first(Processes::ancestors(pid, mostAncestors),
                        [&](Processes::Pid ancestor) { return terminals.contains(ancestor); });
}

bool inTerminals(qint32 pid, const QList<qint64>& terminals)
{
    return terminalOf(pid, terminals).has_value();
}

// Whether the session is its process's own, where the process says: by its record under its pid, else by its command
// line or its environment, else by being the one session that the live records give it. Nothing when records name
// the process as several sessions and it names none of them.
std::optional<bool> ownership(const ClaudeSession& session, const QList<ClaudeSession>& records)
{
    if (const auto own = recordUnderPid(session.pid))
        return own->sessionID == session.sessionID;
    QSet<QString> claimed{session.sessionID};
    for (const ClaudeSession& other : records) {
        if (other.pid == session.pid)
            claimed.insert(other.sessionID);
    }
    QStringList told = Processes::arguments(session.pid).value_or(QStringList());
    for (const char* variable : sessionVariables)
        told << Processes::environment(variable, session.pid).value_or("");
    const QStringList named = Lists::filtered(told, [&](const QString& word) { return claimed.contains(word); });
    if (!named.isEmpty())
        return named.contains(session.sessionID);
    return claimed.size() == 1 ? std::optional(true) : std::nullopt;
}

// Why the session's process isn't to be signalled, when it isn't; the checks that read the disk.
std::optional<QString> refusal(const ClaudeSession& session, const Surroundings& around, const QString& name)
{
    if (!runsTool(session)) {
        return "Couldn't stop " + name + ": the process that it names isn't " + session.toolName()
            + ", so it was left running.";
    }
    if (inTerminals(session.pid, around.terminals)) {
        return "Couldn't stop " + name
            + ": the process that it names runs in a terminal of Lumvane's as another session, so it was left running.";
    }
    if (!isOwn(session, around.records))
        return "Couldn't stop " + name + ": the process that it names runs another session, so it was left running.";
    return std::nullopt;
}

} // namespace

bool isOwn(const ClaudeSession& session, const QList<ClaudeSession>& records)
{
    return ownership(session, records).value_or(false);
}

QList<ClaudeSession> trusted(QList<ClaudeSession> records, const QHash<qint64, QString>& terminals)
{
    if (terminals.isEmpty())
        return records;
    const QList<qint64> leaders = terminals.keys();
    const QList<ClaudeSession> all = records;
    records.removeIf([&](const ClaudeSession& session) {
        const auto terminal = terminalOf(session.pid, leaders);
        if (!terminal)
            return false;
        // Where the process doesn't tell, its terminal does: it hosts the session that we started or found there.
        return !runsTool(session) || !ownership(session, all).value_or(session.sessionID == terminals.value(*terminal));
    });
    return records;
}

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

Task<> end(ClaudeSession session, Duration timeout, Surroundings around, CancelToken token)
{
    const QString name = Names::shown(session.displayName());
    if (!isRunning(session))
        throw Failure(name + " has already stopped.");
    if (!ownsTerminal(session))
        throw Failure(name + " runs in " + session.whereLabel() + ". Stop it there.");
    if (const auto why = co_await background([=] { return refusal(session, around, name); }))
        throw Failure(*why);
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
