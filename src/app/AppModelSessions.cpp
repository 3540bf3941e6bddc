#include "app/AppModel.h"

#include "app/LocalSessionStore.h"
#include "app/ToolsStore.h"
#include "base/Lists.h"
#include "base/Settings.h"
#include "base/ShellWords.h"
#include "base/Strings.h"
#include "core/history/ProjectSessions.h"
#include "core/link/TerminalLabels.h"
#include "core/sessions/SessionControl.h"
#include "core/setup/CodingAgent.h"
#include "platform/Processes.h"

namespace lumvane {
namespace {

constexpr Duration stopTimeout = 8s;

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
    return (!terminal.pid || leader == terminal.pid) && runs(terminal, tool);
}

} // namespace

void AppModel::newSession(const std::optional<QString>& folder)
{
    std::optional<QString> current;
    if (const auto terminal = selectedTerminal())
        current = localFolder(*terminal);
    else if (const auto session = selectedClaudeSession())
        current = session->cwd;

    if (const auto chosen = folder || !current ? folder : tools().project(*current)) {
        settings().newAgentFolder.setValue(*chosen);
        settings().newSessionMachine.setValue({});
    }
    if (const auto tool = std::exchange(newSessionTool, std::nullopt))
        settings().newAgentTool.setValue(*tool);
    m_selection = std::nullopt;
    setMode(Mode::newSession);
}

void AppModel::start(const CodingAgent& agent, const QString& folder)
{
    attempt(startAgent({.argv = {agent.id}, .cwd = folder}));
}

Task<> AppModel::startAgent(NewAgent agent)
{
    if (!agent.effort)
        agent.effort = Strings::nonEmpty(settings().effort());
    const QString address = co_await m_scope(runtime().start(agent));
    show(Selection::terminal(address));
    if (!agent.machine && agent.cwd)
        co_await addProject(*agent.cwd, false);
}

Task<> AppModel::moveHere(ClaudeSession session)
{
    if (runtime().phase() != RuntimeStore::Phase::ready)
        throw Failure("The Lumvane Runtime isn't connected.");
    if (m_moving.contains(session.sessionID))
        co_return;

    m_moving.insert(session.sessionID);
    try {
        ClaudeSession named = session; // what its failure calls it
        named.name = tools().title(session);
        co_await m_scope(SessionControl::end(named, stopTimeout, m_scope.token()));
        co_await startAgent(SessionControl::resumed(session));
    } catch (const Failure&) {
        m_moving.remove(session.sessionID);
        throw;
    }
    m_moving.remove(session.sessionID);
}

std::optional<RuntimeTerminal> AppModel::hostingTerminal(const ClaudeSession& session) const
{
    return Lists::first(runtime().agents(), [&](const RuntimeTerminal& agent) {
        return agent.live() && agent.label(TerminalLabels::session) == session.sessionID;
    });
}

QMap<QString, QString> AppModel::shownNames() const
{
    QMap<QString, QString> names;
    for (const ClaudeSession& session : local().sessions())
        names.insert(session.sessionID, tools().title(session));
    for (const RuntimeTerminal& terminal : runtime().agents()) {
        const auto id = terminal.conversationID();
        if (id && terminal.live() && !terminal.machine())
            names.insert(*id, tools().title(terminal));
    }
    return names;
}

void AppModel::finishWelcome(const QList<FoundProject>& projects, const std::optional<QString>& agent)
{
    settings().onboardingCompletedAt.setValue(Dates::now());
    m_welcomeBeforeSignIn = false;
    tools().importProjects(projects);
    const auto folder = projects.isEmpty() ? std::nullopt : std::optional(projects.first().path);
    if (folder)
        settings().newAgentFolder.setValue(*folder);
    stage = Stage::app;
    if (agent) {
        newSessionTool = agent;
        newSession(folder);
    }
}

void AppModel::openProjects(const QStringList& folders)
{
    for (const QString& folder : folders)
        attempt(addProject(Paths::resolved(folder), true));
}

Task<> AppModel::addProject(QString folder, bool evenWithoutRoot)
{
    co_await m_scope(tools().locate({folder}));
    if (const auto project = tools().project(folder); project || evenWithoutRoot)
        tools().addProject(project.value_or(folder));
}

QList<ProjectSessions> AppModel::projects() const
{
    const auto agents = runtime().agents();
    return projects(agents, local().others(agents));
}

QList<ProjectSessions> AppModel::projects(const QList<RuntimeTerminal>& terminals,
                                          const QList<ClaudeSession>& outside) const
{
    const auto here = Lists::filtered(terminals, [](const RuntimeTerminal& terminal) { return !terminal.machine(); });
    auto groups = ProjectSessions::group(here, outside, tools().sessions(), tools().projects(),
                                         [this](const QString& folder) { return tools().project(folder); });
    const QStringList archived = tools().archivedProjects();
    groups.removeIf([&](const ProjectSessions& group) {
        return archived.contains(group.path) && group.terminals.isEmpty() && group.outside.isEmpty();
    });
    return groups;
}

void AppModel::connectLocal()
{
    local().hosted = std::bind_front(&AppModel::hosted, this);
    tools().hostingTerminal = std::bind_front(&AppModel::hostingTerminal, this);
    local().prompt = std::bind_front(&AppModel::prompt, this);
    local().title = [this](const ClaudeSession& session) { return tools().title(session); };
    // A tool's own label for its terminal is written from inside it, where any program could write another, so the
    // session is taken to be ours only once its process is found in our terminal.
    local().onSessions = [this](const QList<ClaudeSession>& before, const QList<ClaudeSession>& now) {
        const QSet<QString> ours = hosted();
        for (const ClaudeSession& session : now) {
            if (!ours.contains(session.sessionID))
                launch(labelTerminalOf(session));
        }
        announce(before, now);
    };
}

// A terminal that has ended hosts nothing, even though it keeps its label.
QSet<QString> AppModel::hosted() const
{
    QSet<QString> ids;
    for (const RuntimeTerminal& agent : runtime().agents()) {
        if (const auto id = agent.label(TerminalLabels::session); id && agent.live())
            ids.insert(*id);
    }
    return ids;
}

Task<> AppModel::prompt(ClaudeSession session, QString text)
{
    const auto terminal = hostingTerminal(session);
    if (!terminal)
        throw Failure("Its terminal in Lumvane has ended, so the message wasn't typed.");
    // The tool may have ended and left the terminal to the shell that started it, which would run what is typed.
    if (!runs(*terminal, session.tool))
        throw Failure("Its terminal in Lumvane runs another program now, so the message wasn't typed.");
    if (runtime().phase(*terminal).needsYou())
        throw Failure("It needs you first. The message waits until it next works.");
    co_await runtime().send(terminal->address, text);
}

Task<> AppModel::labelTerminalOf(ClaudeSession session)
{
    const auto [address, leader] = co_await m_scope(background([session, runtimeSession = runtime().session()] {
        return std::pair(SessionControl::runtimeTerminal(session, runtimeSession), Processes::session(session.pid));
    }));
    const auto terminal = address ? runtime().terminal(*address) : std::nullopt;
    if (terminal && terminal->live() && hosts(*terminal, session.tool, leader))
        co_await runtime().label(*address, {{TerminalLabels::session, session.sessionID}});
}

} // namespace lumvane
