#include "app/roles/SessionStarter.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Settings.h"
#include "base/ShellWords.h"
#include "base/Strings.h"
#include "base/Workers.h"
#include "core/agents/RuntimeStore.h"
#include "core/history/ProjectSessions.h"
#include "core/link/TerminalLabels.h"
#include "core/sessions/ClaudeSessions.h"
#include "core/sessions/SessionControl.h"
#include "core/setup/CodingAgent.h"
#include "platform/Processes.h"

namespace lumvane {
namespace {

constexpr Duration stopTimeout = 8s;
// How long a tool that a terminal starts is looked for among its processes.
constexpr int mostLooksForTool = 50;
constexpr Duration toolLookInterval = 100ms;

std::optional<QString> localFolder(const RuntimeTerminal& terminal)
{
    if (terminal.machine())
        return std::nullopt;
    const auto worktree = terminal.label(TerminalLabels::worktree);
    return worktree ? worktree : terminal.cwd;
}

// A host must run the session's tool: a shell hosts nothing. The tool is what the session's record says, so it must be
// one of the coding tools, which a record can't name a shell or any other program as.
bool runs(const RuntimeTerminal& terminal, const QString& tool)
{
    if (!CodingAgent::withID(tool))
        return false;
    const auto& foreground = terminal.foreground;
    const auto program = foreground && foreground->argv ? ShellWords::programName(*foreground->argv) : std::nullopt;
    return terminal.tool() == tool || (foreground && foreground->name == tool) || program == tool;
}

// A process can say that it is in any terminal. It is in ours only when it is in the session that the terminal's own
// process leads, which no process of another terminal can join, and that terminal runs its tool.
bool hosts(const RuntimeTerminal& terminal, const QString& tool, std::optional<Processes::Pid> leader)
{
    return terminal.holds(leader ? std::optional<qint64>(*leader) : std::nullopt) && runs(terminal, tool);
}

// The tool's own process among those in the session that the terminal's program leads, as the tool's hooks find it:
// named after the tool, and told of the conversation on its command line.
std::optional<Processes::Pid> toolProcess(qint64 leader, const QString& tool, const QString& conversation)
{
    for (const Processes::Pid pid : Processes::all()) {
        const QString name = Processes::name(pid).value_or("");
        if ((name == tool || name.startsWith(tool + u'-')) && Processes::session(pid) == leader
            && Processes::arguments(pid).value_or(QStringList()).contains(conversation))
            return pid;
    }
    return std::nullopt;
}

} // namespace

SessionStarter::SessionStarter(RuntimeStore& runtime, LocalSessionStore& local, ToolsStore& tools,
                               Navigation& navigation, UserActions& actions)
    : m_runtime(runtime)
    , m_local(local)
    , m_tools(tools)
    , m_navigation(navigation)
    , m_actions(actions)
{
}

void SessionStarter::newSession(const std::optional<QString>& folder)
{
    std::optional<QString> current;
    if (const auto terminal = m_navigation.selectedTerminal())
        current = localFolder(*terminal);
    else if (const auto session = m_navigation.selectedClaudeSession())
        current = session->cwd;

    if (const auto chosen = folder || !current ? folder : m_tools.project(*current)) {
        settings().newAgentFolder.setValue(*chosen);
        settings().newSessionMachine.setValue({});
    }
    if (const auto tool = std::exchange(newSessionTool, std::nullopt))
        settings().newAgentTool.setValue(*tool);
    m_navigation.showPage(Navigation::Mode::newSession);
}

void SessionStarter::start(const CodingAgent& agent, const QString& folder)
{
    m_actions.attempt(startAgent({.argv = {agent.id}, .cwd = folder}));
}

Task<> SessionStarter::startAgent(NewAgent agent)
{
    if (!agent.effort)
        agent.effort = Strings::nonEmpty(settings().effort());
    const QString address = co_await m_scope(m_runtime.start(agent));
    m_navigation.show(Selection::terminal(address));
    if (const auto started = m_runtime.terminal(address))
        m_scope.launch(keepReachable(*started));
    if (!agent.machine && agent.cwd)
        co_await addProject(*agent.cwd, false);
}

Task<> SessionStarter::startAgain(RuntimeTerminal old)
{
    // A second press while the first removes the old terminal would start its program twice.
    if (m_restarting.contains(old.address))
        co_return;
    const auto restarting = m_scope.whileUnderway([&] { m_restarting.insert(old.address); },
                                                  [this, address = old.address] { m_restarting.remove(address); });
    const QString address = co_await m_scope(m_runtime.startAgain(old.address));
    m_navigation.setSelection(Selection::terminal(address));
    const auto started = m_runtime.terminal(address);
    if (!started)
        co_return;
    m_tools.keepName(old, *started);
    m_scope.launch(keepReachable(*started));
}

// A Codex that resumes a conversation, started again, moved here or continued from the past sessions, tells its hooks
// of it only at its first turn: until then the other agents and the window find it by the record written here, which
// names its own process, as its hooks do, rather than the shell that started it.
Task<> SessionStarter::keepReachable(RuntimeTerminal started)
{
    const auto conversation = started.conversationID();
    if (started.tool() != "codex" || !conversation || !started.pid || started.machine())
        co_return;
    for (int look = 0; look < mostLooksForTool; ++look) {
        const auto found = co_await m_scope(
            background([leader = *started.pid, id = *conversation] { return toolProcess(leader, "codex", id); }));
        if (found) {
            co_await m_scope(background([id = *conversation, pid = *found, cwd = started.cwd] {
                ClaudeSessions::registerResumedCodex(id, pid, cwd);
            }));
            co_return m_local.refresh();
        }
        co_await m_scope.delay(toolLookInterval);
    }
}

Task<> SessionStarter::moveHere(ClaudeSession session)
{
    if (m_runtime.phase() != RuntimeStore::Phase::ready)
        throw Failure("The Lumvane Runtime isn't connected.");
    if (m_moving.contains(session.sessionID))
        co_return;

    const auto moving = m_scope.whileUnderway([&] { m_moving.insert(session.sessionID); },
                                              [this, id = session.sessionID] { m_moving.remove(id); });
    ClaudeSession named = session; // what its failure calls it
    named.name = m_tools.title(session);
    const SessionControl::Surroundings around{.records = m_local.sessions(), .terminals = m_runtime.leaders()};
    co_await m_scope(SessionControl::end(named, stopTimeout, around, m_scope.token()));
    co_await startAgent(SessionControl::resumed(session));
}

QMap<QString, QString> SessionStarter::shownNames() const
{
    QMap<QString, QString> names;
    for (const ClaudeSession& session : m_local.sessions())
        names.insert(session.sessionID, m_tools.title(session));
    for (const RuntimeTerminal& terminal : m_runtime.agents()) {
        const auto id = terminal.conversationID();
        if (id && terminal.live() && !terminal.machine())
            names.insert(*id, m_tools.title(terminal));
    }
    return names;
}

void SessionStarter::openProjects(const QStringList& folders)
{
    m_actions.attempt(openResolved(folders));
}

// A folder is known by where its links lead, which only a worker may ask of the disk.
Task<> SessionStarter::openResolved(QStringList folders)
{
    const QStringList resolved =
        co_await m_scope(background([folders] { return Lists::mapped(folders, Paths::resolved); }));
    for (const QString& folder : resolved)
        m_actions.attempt(addProject(folder, true));
}

Task<> SessionStarter::addProject(QString folder, bool evenWithoutRoot)
{
    co_await m_scope(m_tools.locate({folder}));
    if (const auto project = m_tools.project(folder); project || evenWithoutRoot)
        m_tools.addProject(project.value_or(folder));
}

QList<ProjectSessions> SessionStarter::projects() const
{
    const auto agents = m_runtime.agents();
    return projects(agents, m_local.others(agents));
}

QList<ProjectSessions> SessionStarter::projects(const QList<RuntimeTerminal>& terminals,
                                                const QList<ClaudeSession>& outside) const
{
    const auto here = Lists::filtered(terminals, [](const RuntimeTerminal& terminal) { return !terminal.machine(); });
    auto groups = ProjectSessions::group(here, outside, m_tools.sessions(), m_tools.projects(),
                                         [this](const QString& folder) { return m_tools.project(folder); });
    const QStringList archived = m_tools.archivedProjects();
    groups.removeIf([&](const ProjectSessions& group) {
        return archived.contains(group.path) && group.terminals.isEmpty() && group.outside.isEmpty();
    });
    return groups;
}

Task<bool> SessionStarter::prompt(ClaudeSession session, QString text, RuntimeStore::Words words)
{
    const auto terminal = m_runtime.host(session.sessionID);
    if (!terminal)
        throw Failure("Its terminal in Lumvane has ended, so the message wasn't typed.");
    // The tool may have ended and left the terminal to the shell that started it, which would run what is typed.
    if (!runs(*terminal, session.tool))
        throw Failure("Its terminal in Lumvane runs another program now, so the message wasn't typed.");
    if (m_runtime.phase(*terminal).needsYou())
        throw Failure("It needs you first. The message waits until it next works.");
    co_return co_await m_runtime.sendOntoEmptyLine(terminal->address, text, words);
}

// A record names its process, and any program can write one: it labels a terminal of ours only as the session that
// the process itself says it runs, and never in place of a session that the terminal still hosts.
Task<> SessionStarter::labelTerminalOf(ClaudeSession session)
{
    const auto [address, leader, own] =
        co_await m_scope(background([session, records = m_local.sessions(), runtimeSession = m_runtime.session()] {
            return std::tuple(SessionControl::runtimeTerminal(session, runtimeSession), Processes::session(session.pid),
                              SessionControl::isOwn(session, records));
        }));
    const auto terminal = address ? m_runtime.terminal(*address) : std::nullopt;
    if (!own || !terminal || !terminal->live() || !hosts(*terminal, session.tool, leader))
        co_return;
    // It hosts another while that one's record stands; a tool that begins a new conversation rewrites its record.
    if (const auto hosted = terminal->conversationID();
        hosted && *hosted != session.sessionID && m_local.session(*hosted))
        co_return;
    co_await m_runtime.label(*address, {{TerminalLabels::session, session.sessionID}});
}

} // namespace lumvane
