/*
 * Turns the stores' present state into one scene for the map. A single-use Builder adds the
 * runtime's terminals, then other local sessions, then the cloud's agents and runs, each as a
 * person. Adding a person also registers the room it is in, and people name rooms by id, so that
 * the rooms can be sorted at the end. The prefixes "terminal.", "session.", "agent." and "run."
 * keep the ids of the different sources apart.
 */
#include "ui/map/SceneBuilder.h"

#include "app/map/MapPath.h"
#include "app/map/MapStore.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Strings.h"
#include "core/agents/RuntimeStore.h"
#include "core/agents/StatusWord.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Runtimes.h"
#include "core/link/TerminalLabels.h"
#include "core/setup/CodingAgent.h"
#include "ui/art/KinnArt.h"

namespace lumvane::SceneBuilder {
namespace {

using Person = MapScene::Session;
using State = Person::State;

// A cloud session that is queued or running, and where.
struct Run {
    cloud::SessionRow row;
    Uuid computer;
    QString computerName;

    QString href() const { return MapPath::path(MapPath::Kind::run, row.id.upper()); }
    QString opens() const { return "Open its session on " + computerName; }
};

State stateOf(const AgentPhase& phase)
{
    static const std::map<AgentPhase::State, State> states{
        {AgentPhase::needs, State::needs}, {AgentPhase::done, State::done}, {AgentPhase::working, State::working},
        {AgentPhase::idle, State::idle},   {AgentPhase::ended, State::off},
    };
    // at() throws for a phase that the table lacks, so a new AgentPhase state needs an entry here.
    return states.at(phase.state);
}

State stateOf(const ClaudeSession& session)
{
    if (session.activity() == ClaudeSession::Activity::needsYou)
        return State::needs;
    // Any other activity counts as idle; a local session is never shown as off.
    return session.activity() == ClaudeSession::Activity::working ? State::working : State::idle;
}

State stateOf(const cloud::CloudAgent& agent)
{
    // Asked first, so an agent that is working and also needs the user shows as needing them.
    if (agent.needsYou())
        return State::needs;
    if (agent.working())
        return State::working;
    return agent.idle() ? State::idle : State::off;
}

std::optional<QString> doing(const RuntimeTerminal& terminal)
{
    // The task label wins over the status message. An empty text counts as none, so the map gets
    // no blank line.
    if (const auto task = Strings::nonEmpty(terminal.label(TerminalLabels::task)))
        return task;
    return terminal.status ? Strings::nonEmpty(terminal.status->msg) : std::nullopt;
}

MapScene::Question question(const QString& address, const ScreenDetect::Question& asked, const Person& person)
{
    // An option's id is its number on the screen as text, so option 2 becomes "2", whatever its
    // place in the list.
    const auto option = [](const ScreenDetect::Question::Option& shown) {
        return MapScene::Question::Option{QString::number(shown.number), shown.label};
    };
    return {.id = MapStore::questionID(address, asked),
            .from = person.name,
            .title = asked.title,
            .detail = asked.detail,
            .options = Lists::mapped(asked.options, option),
            .href = person.href};
}

// Agents and runs both get a goal's room from here, so that the same goal gives the same id and
// they meet in one room.
MapScene::Project roomOf(const cloud::Goal& goal)
{
    return {"goal." + goal.id.lower(), goal.title, "/town/goals/" + goal.id.lower()};
}

bool roomBefore(const MapScene::Project& left, const MapScene::Project& right)
{
    const int order = Strings::compareLocalized(left.title, right.title);
    // Rooms of the same title are ordered by id, so they don't swap places when the stores list
    // them in another order.
    return order == 0 ? Strings::plainlyBefore(left.id, right.id) : order < 0;
}

class Builder {
public:
    explicit Builder(const Needs& stores)
        : m_stores(stores)
        , m_cloud(stores.cloud)
    {
    }

    // To be called once for each Builder: the scene is not cleared, so a second call would add
    // everybody again.
    MapScene build()
    {
        const auto workspace = m_cloud.workspace();
        m_scene.name = workspace ? workspace->label() : "This computer";
        const QList<RuntimeTerminal> terminals = m_stores.runtime.agents();
        for (const RuntimeTerminal& terminal : terminals)
            add(terminal);
        for (const ClaudeSession& session : m_stores.local.others(terminals))
            add(session);
        if (m_cloud.signedIn())
            addCloud();
        // Sorting waits until each source has added its rooms, since room() puts new ones at the
        // end.
        std::ranges::stable_sort(m_scene.projects, roomBefore);
        return m_scene;
    }

private:
    // Gives the id to store in a person. A project gets into the scene only through here, so no
    // room is listed unless somebody was put in it. When an id comes again, the title and path
    // that came first stay.
    QString room(const MapScene::Project& project)
    {
        if (!Lists::find(m_scene.projects, &MapScene::Project::id, project.id))
            m_scene.projects << project;
        return project.id;
    }

    // Adds a person who looks like the tool that it runs.
    const Person& add(Person person, const QString& program)
    {
        // Without the shared art, or a figure in it for this program, the program's own name
        // serves as the seed.
        const auto look = KinnArt::shared() ? KinnArt::shared()->kinn(program) : std::nullopt;
        person.seed = look ? look->kinn.seed : program;
        person.runtime = KinnArt::runtime(program);
        person.program = program;
        // The reference points into the list, and adding another person may move the list's
        // contents. Callers must be done with it before then.
        return m_scene.sessions.emplace_back(std::move(person));
    }

    void add(const RuntimeTerminal& terminal)
    {
        const RuntimeStore& runtime = m_stores.runtime;
        const AgentPhase phase = runtime.phase(terminal);
        const QString tool = terminal.tool();
        const Person& person =
            add({.id = "terminal." + terminal.address,
                 .name = m_stores.tools.title(terminal),
                 .state = stateOf(phase),
                 .project = room(m_stores.map.project(MapStore::folder(terminal), terminal.machine())),
                 .word = statusWord(phase, terminal),
                 .doing = doing(terminal),
                 .tool = CodingAgent::titleOf(tool),
                 .href = MapPath::path(MapPath::Kind::terminal, terminal.address),
                 .opens = "Open its terminal"},
                tool);
        // A question is shown only while the phase still says that the user is needed, even if the
        // runtime holds one for this address.
        if (const auto asked = runtime.questions(); phase.needsYou() && asked.contains(terminal.address))
            m_scene.questions << question(terminal.address, asked[terminal.address], person);
        // Links join people by id, so the prefix must be the one given to `id` above. A parent
        // that the runtime no longer knows gets no link.
        if (terminal.parent && runtime.terminal(*terminal.parent))
            m_scene.links << MapScene::Link{"terminal." + *terminal.parent, person.id};
    }

    void add(const ClaudeSession& session)
    {
        add({.id = "session." + session.sessionID,
             .name = m_stores.tools.title(session),
             .state = stateOf(session),
             .project = room(m_stores.map.project(session.cwd)),
             .word = session.statusWord(),
             .tool = session.toolName(),
             .since = session.statusSince,
             .href = MapPath::path(MapPath::Kind::session, session.sessionID),
             .opens = "Open in " + session.whereLabel()},
            session.tool);
    }

    void addCloud()
    {
        // Runs are gathered before any is added, as the agents must first take out their own. The
        // other way round, an agent and its run would stand on the map as two people. Each run
        // takes its computer's id and name along for its room and its link text.
        QList<Run> runs;
        for (const cloud::Computer& computer : m_cloud.computers()) {
            for (const cloud::SessionRow& row : Lists::filtered(computer.sessions, &cloud::SessionRow::active))
                runs << Run{row, computer.id, computer.name};
        }
        for (const cloud::CloudAgent& agent : Lists::filtered(m_cloud.agents(), &cloud::CloudAgent::mine))
            add(agent, runs);
        for (const Run& run : std::as_const(runs))
            add(run);
    }

    // The goal of the held task that the agent says it is doing, else of any that it holds; none when the goal is no
    // longer listed.
    std::optional<cloud::Goal> goalOf(const cloud::CloudAgent& agent) const
    {
        std::optional<Uuid> doing;
        std::optional<Uuid> first;
        const auto boards = m_cloud.boards();
        // A match ends both loops, the outer one through `!doing`. An agent that holds A under one
        // goal and B under a later one, and says it is doing B, gets the later goal; if it names
        // neither task, it gets the earlier one.
        for (auto board = boards.begin(); board != boards.end() && !doing; ++board) {
            for (const cloud::BoardTask& task : board.value()) {
                if (!task.held() || task.assigneeAgentId != agent.id)
                    continue;
                if (task.title == agent.doing) {
                    doing = board.key();
                    break;
                }
                // Keeps the first board found; later ones don't replace it.
                first = first.value_or(board.key());
            }
        }
        const std::optional<Uuid> picked = doing ? doing : first;
        return picked ? Lists::find(m_cloud.goals(), &cloud::Goal::id, *picked) : std::nullopt;
    }

    // Takes the agent's own run out of `runs`, so that the two are one person.
    void add(const cloud::CloudAgent& agent, QList<Run>& runs)
    {
        Person person{.id = "agent." + agent.id.upper(),
                      .name = agent.name,
                      .seed = agent.spriteSeed,
                      .runtime = agent.runtime,
                      .state = stateOf(agent),
                      .word = agent.stateLabel(),
                      .doing = agent.doing,
                      .tool = agent.runtimeLabel(),
                      .href = "/town/agents/" + agent.id.lower(),
                      .opens = "Open the agent",
                      .level = agent.level.value_or(1)};
        // Only an agent that works or needs the user is put in its goal's room. Otherwise
        // `project` stays unset, even if the agent holds a task.
        if (const auto goal = goalOf(agent); goal && (agent.needsYou() || agent.working()))
            person.project = room(roomOf(*goal));
        // Agent and run are matched by task and runtime together. An agent that says nothing of
        // what it is doing matches none, and at most one run is taken: a second one alike stays a
        // person of its own.
        const auto own = std::ranges::find_if(runs, [&](const Run& run) {
            return agent.doing && run.row.task == agent.doing && run.row.runtime == agent.runtime;
        });
        if (own != runs.end()) {
            // The person now opens the run, but keeps the agent's id, name and look.
            person.href = own->href();
            person.opens = own->opens();
            runs.erase(own);
        }
        // Added directly, as the agent brings its own seed and runtime; the shared add() would
        // replace them with the program's.
        m_scene.sessions << person;
    }

    void add(const Run& run)
    {
        const cloud::SessionRow& row = run.row;
        // The row is matched to a goal by title, so a renamed goal may no longer be found. The run
        // then goes to a room named after its computer, which has no path.
        const auto goal = Lists::find(m_cloud.goals(), &cloud::Goal::title, row.goal);
        const MapScene::Project computer{"computer." + run.computer.upper(), run.computerName};
        // The runs that get here are active, and any that isn't running is shown as idle and
        // waiting to start.
        const bool running = row.status == cloud::SessionRow::Status::running;
        add({.id = "run." + row.id.upper(),
             .name = row.title(),
             .state = running ? State::working : State::idle,
             .project = room(goal ? roomOf(*goal) : computer),
             .word = running ? "Running" : "Waiting to start",
             .doing = row.lastProgress,
             .tool = cloud::Runtimes::label(row.runtime),
             .since = row.createdAt,
             .href = run.href(),
             .opens = run.opens()},
            CodingAgent::idOfRuntime(row.runtime));
    }

    // Both are references, so the stores must outlive the Builder, which build() keeps only for
    // the length of one call.
    const Needs& m_stores;
    const cloud::CloudStore& m_cloud;
    MapScene m_scene;
};

} // namespace

MapScene build(const Needs& stores)
{
    return Builder(stores).build();
}

} // namespace lumvane::SceneBuilder
