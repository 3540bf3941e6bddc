/*
 * Builds the rows of the worktrees page: a worktree with what runs in it, and the agent, server
 * and container rows, which also serve the lists outside any single worktree. Rows are keyed by id
 * and read live values, so a new snapshot updates their texts. Agent rows and the "started by"
 * part of server rows share sessionLabel(), which asks owner() for the terminal or session behind
 * a process. CPU and memory figures wait for costsKnown(), except those of containers.
 */
#include "app/roles/Navigation.h"
#include "app/sessions/LocalSessionStore.h"
#include "base/Format.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "core/agents/RuntimeStore.h"
#include "core/setup/CodingAgent.h"
#include "core/worktrees/WorktreeInventory.h"
#include "platform/Links.h"
#include "ui/kit/Kit.h"
#include "ui/projects/ProjectText.h"
#include "ui/projects/WorktreesView.h"

namespace lumvane {
namespace {

constexpr int mostPortLinks = 3;
constexpr int processRowHeight = 28;

// Says whether a terminal may be the one the agent runs in: it must be live, name no machine and
// run the same tool, in the same folder.
bool couldHost(const RuntimeTerminal& terminal, const AgentProcess& agent)
{
    if (terminal.machine() || !terminal.live() || CodingAgent::idOfRuntime(terminal.tool()) != agent.tool)
        return false;
    // The folder of the foreground process is preferred, since it can differ from the terminal's
    // own. With neither known there is no match. Only the terminal's side is made canonical, so
    // agent.directory must already be in that form.
    const auto folder = terminal.foreground && terminal.foreground->cwd ? terminal.foreground->cwd : terminal.cwd;
    return folder && WorktreeInventory::canonical(*folder) == agent.directory;
}

} // namespace

// A terminal is known only by its tool and folder, so it counts only when that leaves no doubt.
WorktreesView::Owner WorktreesView::owner(const AgentProcess& agent, const QList<AgentProcess>& all, const Needs& needs)
{
    const auto terminals =
        Lists::filtered(needs.runtime.agents(), [&](const RuntimeTerminal& each) { return couldHost(each, agent); });
    // The count includes the agent itself, so 1 means that no other agent shares its tool and
    // folder. It relies on the agent being in the list passed as all.
    const auto twins = std::ranges::count_if(
        all, [&](const AgentProcess& each) { return each.tool == agent.tool && each.directory == agent.directory; });
    // Both counts must be 1. With one terminal but two agents of the same tool in one folder,
    // either could be the one inside, so neither is given the terminal.
    if (terminals.size() == 1 && twins == 1) {
        const RuntimeTerminal& terminal = terminals.first();
        const QString name = terminal.name.value_or("");
        return {name.isEmpty() ? terminal.address : name, Selection::terminal(terminal.address)};
    }
    // A session is matched by process id, which needs no guess from folders. The tool is compared
    // as well, because a system can give an old process id to a new process.
    const auto session = Lists::first(needs.local.sessions(), [&](const ClaudeSession& each) {
        return each.pid == agent.id && each.tool == agent.tool;
    });
    if (session)
        return {session->displayName(), Selection::claudeSession(session->sessionID)};
    // Has no page, which makes sessionLabel() show plain text instead of a link.
    return {"Untracked · PID " + QString::number(agent.id)};
}

namespace {

Text& aside(const Value<QString>& text)
{
    return make<Text>(text, TextStyle::detail).lines(1);
}

// An unknown figure becomes an empty text, not 0, and the minimum width still holds its place so
// that the columns stay aligned.
Text& memory(const Value<qint64>& bytes, const Value<bool>& known = true)
{
    return aside([=] { return known() ? Format::memorySize(bytes()) : QString(); })
        .equalDigits()
        .alignRight()
        .minWidth(Width::figure)
        .rigid();
}

// The label may be cut in the middle, so the tooltip gives the worktree's full path.
Child placeLabel(const Value<WorktreesOverview::Place>& place)
{
    return make<Text>([=] { return place().label; }, TextStyle::compact).lines(1, Qt::ElideMiddle).help([=] {
        return place().path;
    });
}

Child portLinks(const Value<QList<int>>& ports)
{
    // The port is its own key, so a button's port never changes and the address can be put
    // together once.
    const auto link = [](Live<int> port) -> Child {
        const QString suffix = u':' + QString::number(*port);
        return make<Button>(suffix, [=] { Links::open(QUrl("http://localhost" + suffix)); }).link();
    };
    // Counts what the links leave out: five ports give three links and "+2", three or fewer give
    // no text.
    const auto more = [=] {
        const qsizetype count = ports().size() - mostPortLinks;
        return count > 0 ? u'+' + QString::number(count) : QString();
    };
    return Row{
        make<KeyedList<int>>([=] { return ports().mid(0, mostPortLinks); }, [](int port) { return port; }, link)
            .horizontal()
            .spacing(Space::parts),
        aside(more),
    }
        .rigid();
}

Stack processRow(std::initializer_list<Child> parts)
{
    return Row(parts).fillWidth().minHeight(processRowHeight);
}

} // namespace

Child WorktreesView::worktreeRows(const Value<QList<Worktree>>& worktrees)
{
    const auto row = [=, this](Live<Worktree> worktree) -> Child {
        // Each row carries its own divider above it and hides it while it is the first. Comparing
        // with the current first id, instead of an index taken once, keeps this right when the
        // worktrees change places.
        const auto follows = [=] { return worktrees().value(0).id() != worktree->id(); };
        return Column{make<Divider>().visibleWhen(follows), worktreeRow(worktree)}.spacing(0);
    };
    return make<KeyedList<Worktree>>(worktrees, &Worktree::id, row);
}

// Agents, servers and containers follow the path line. Their rows get no place label, as they
// already stand under their worktree. A bare entry shows a fixed text for its size, because its
// data is counted with the Git data that the repository shares.
Child WorktreesView::worktreeRow(const Live<Worktree>& worktree)
{
    const QString path = worktree->id();
    return Column{
        Row{
            make<Text>([=] { return Names::shown(worktree->entry.branch); })
                .weight(QFont::Bold)
                .lines(1, Qt::ElideMiddle),
            make<Text>([=] { return worktree->entry.head; }, TextStyle::caption).color(Theme::ink).mono().rigid(),
            make<Text>("Locked").rigid().visibleWhen([=] { return worktree->entry.locked; }),
            make<Text>("Prunable").rigid().visibleWhen([=] { return worktree->entry.prunable; }),
            Spacer{},
            Row{
                make<Text>([=, this] { return "CPU " + cpuShare(worktree->load.cpu); }, TextStyle::compact)
                    .equalDigits(),
                make<Text>([=] { return Format::memorySize(worktree->load.bytes); }, TextStyle::compact).equalDigits(),
            }
                .spacing(Space::group)
                .padding(0, 0, Space::beside, 0)
                .rigid()
                .visibleWhen([=, this] { return worktree->active() && costsKnown(); }),
            worktree->entry.bare ? Child(make<Text>("Included in shared Git data", TextStyle::compact).rigid())
                                 : diskLabel(path),
        }
            .fillWidth(),
        make<Text>(path, TextStyle::caption)
            .lines(1, Qt::ElideMiddle)
            .help(path)
            .selectable()
            .padding(0, Space::stacked),
        agentRows(worktree.of(&Worktree::agents)),
        serverRows(worktree.of(&Worktree::servers), false),
        containerRows(worktree.of(&Worktree::containers), false),
    }
        .spacing(0)
        .padding(0, Space::items, 0, Space::parts);
}

Child WorktreesView::diskLabel(const QString& path)
{
    // Covers four cases. Without a size: "Unavailable" after a failure, otherwise "Measuring…".
    // With one: the figure alone, or, if measuring has failed, the older figure marked "(last
    // measured)" rather than thrown away.
    const auto text = [=, this]() -> QString {
        const auto sizes = m_store.sizes();
        if (!sizes.contains(path))
            return m_store.failed(path) ? "Unavailable" : "Measuring…";
        return Format::fileSize(sizes[path].bytes) + (m_store.failed(path) ? " (last measured)" : "");
    };
    // A path with no measurement yields an invalid date, and so an empty tooltip.
    const auto when = [=, this] {
        const QDateTime date = m_store.sizes().value(path).date;
        return date.isValid() ? "Measured " + Format::dayAndTime(date) : QString();
    };
    return make<Text>(text, TextStyle::compact).equalDigits().alignRight().minWidth(Width::figure).rigid().help(when);
}

// Also used for the sessions outside a project; the agents passed in are all that differs.
Child WorktreesView::agentRows(const Value<QList<AgentProcess>>& agents)
{
    return make<KeyedList<AgentProcess>>(agents, &AgentProcess::id, [this](Live<AgentProcess> agent) -> Child {
        return processRow({sessionLabel(agent), aside(agent.of(&AgentProcess::tool)), Spacer{},
                           memory(agent.of(&AgentProcess::bytes), [this] { return costsKnown(); })});
    });
}

// Takes an optional agent because a server's starter may not be known. Without one the owner is
// empty, with no title and no page, and the label is an empty text.
Child WorktreesView::sessionLabel(const Value<std::optional<AgentProcess>>& agent)
{
    // The owner is worked out against all the agents in the current usage, not just those of this
    // row's list, since owner() needs them to rule out twins.
    const auto ownerNow = [=, this] {
        const auto process = agent();
        return process ? owner(*process, m_store.usage().value_or(LocalUsage()).agents, m_needs) : Owner();
    };
    return make<Switcher>(ownerNow, [this](const Owner& now) -> Child {
        if (!now.page)
            return make<Text>(Names::shown(now.title), TextStyle::compact).lines(1);
        return make<Button>(Names::shown(now.title), [this, page = now.page] { m_needs.navigation.show(page); }).link();
    });
}

Child WorktreesView::serverRows(const Value<QList<LocalServer>>& servers, bool placed)
{
    return make<KeyedList<LocalServer>>(servers, &LocalServer::id, [=, this](Live<LocalServer> server) -> Child {
        // Looks the starter up among the agents running now. If it has ended nothing is found, and
        // the server counts as not started by an open session.
        const auto starter = [=, this] {
            return Lists::find(m_store.usage().value_or(LocalUsage()).agents, &AgentProcess::id, server->agent);
        };
        const auto origin = [=] {
            // "started by" is finished by the session label that comes next. The background text
            // is complete by itself, as the label is then empty.
            return starter()         ? "started by"
                : server->background ? "in the background, not started by an open session"
                                     : "";
        };
        // The place is shown only where servers of several worktrees stand in one list.
        return processRow({
                              make<Text>(server.of(&LocalServer::name), TextStyle::compact).lines(1).priority(),
                              placed ? placeLabel([=, this] { return m_overview->serverPlaces[server->id]; }) : nullptr,
                              portLinks(server.of(&LocalServer::ports)),
                              Row{aside(origin), sessionLabel(starter)}.spacing(Space::beside),
                              Spacer{},
                              memory(server.of(&LocalServer::bytes), [this] { return costsKnown(); }),
                          })
            .help("PID " + QString::number(server->id));
    });
}

// CPU and memory are shown without asking costsKnown(), unlike in the agent and server rows. The
// tooltip names the image.
Child WorktreesView::containerRows(const Value<QList<LocalContainer>>& containers, bool placed)
{
    const auto row = [=, this](Live<LocalContainer> container) -> Child {
        const auto place = [=, this] { return m_overview->containerPlaces[container->id]; };
        return processRow({
                              aside("Docker").rigid(),
                              make<Text>(container.of(&LocalContainer::name), TextStyle::compact).lines(1),
                              placed ? placeLabel(place) : nullptr,
                              portLinks(container.of(&LocalContainer::ports)),
                              Spacer{},
                              aside([=, this] { return "CPU " + cpuShare(container->cpu); }).equalDigits().rigid(),
                              memory(container.of(&LocalContainer::bytes)),
                          })
            .help(container.of(&LocalContainer::image));
    };
    return make<KeyedList<LocalContainer>>(containers, &LocalContainer::id, row);
}

// Usage can be present before its costs are measured. Both are needed, and callers may read the
// usage's figures only after this is true.
bool WorktreesView::costsKnown() const
{
    const auto usage = m_store.usage();
    return usage && usage->measured;
}

// Turns a share of one core into a share of the whole machine: 400 on 8 cores gives 50 percent.
// The lower bound of 1 prevents a division by zero while the number of cores is unknown.
QString WorktreesView::cpuShare(double cpu) const
{
    return ProjectText::percent(cpu / std::max(m_store.pressure().value_or(MacPressure()).cores, 1));
}

} // namespace lumvane
