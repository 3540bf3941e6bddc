/*
 * Builds the sidebar's chats, agents and computers as three stacked sections. Each section hands a
 * keyed list a getter on the cloud store and a function that makes the row for one item. The row
 * functions turn an item into a SidebarRow::Content, and SidebarRow draws it, so the layout is
 * shared and only the picture, content, click and menu differ. Clicks and selection go through
 * Navigation, which the rows ask instead of keeping a selection of their own.
 */
#include "ui/sidebar/WorkspaceSections.h"

#include "app/roles/Navigation.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Runtimes.h"
#include "ui/art/SpriteView.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MinuteClock.h"
#include "ui/sidebar/LetterBadge.h"
#include "ui/sidebar/PinButton.h"
#include "ui/sidebar/SidebarSection.h"

namespace lumvane {
namespace {

using cloud::CloudAgent;
using cloud::Computer;
using cloud::Workspace;

constexpr int pictureSide = 22;

// Copied by value into the closures of sections and rows. A copy still holds references, so the
// store and the navigation must outlive the views built here.
struct Needs {
    cloud::CloudStore& cloud;
    Navigation& navigation;
};

// A picture beside a title with a light, over a line of status.
class SidebarRow : public Clickable {
public:
    struct Content {
        QString title;
        QString subtitle;
        QString status;
        Color color;

        bool operator==(const Content&) const = default;
    };

    // `content` is evaluated in one place, the watcher, which puts the result into `row`. The
    // title, the light and the second line read `row`, so they show the same evaluation and don't
    // each call `content`.
    SidebarRow(const Child& picture, const Value<Content>& content, Action action)
        : Clickable(std::move(action))
    {
        listRow();
        const Live<Content> row;
        watch(this, [=] { row.set(content()); });
        // The gap belongs to the subtitle's span, so "Open" with "Only you" reads "Open  Only
        // you", and a row without a subtitle ends right after its status.
        const auto secondLine = [row] {
            const QString gap = row->subtitle.isEmpty() ? "" : "  ";
            return QList<Span>{{.text = row->status, .bold = true, .color = row->color}, {.text = gap + row->subtitle}};
        };
        Row{picture,
            Column{Row{make<Text>([row] { return Names::shown(row->title); }).semibold().lines(1),
                       Spacer{Space::beside}, make<StatusLight>(row.of(&Content::color))}
                       .spacing(Space::parts),
                   make<Text>(TextStyle::detail).spans(secondLine).lines(1)}
                .spacing(Space::stacked)}
            .attachTo(this);
        padding(Space::items, Space::parts, Space::rows, Space::parts);
    }
};

Child workspaceRow(const Needs& needs, const Live<Workspace>& workspace)
{
    // Copied out because the list is keyed by the id, which stays the same for the life of the
    // row. The name, label and kind are read through `workspace` each time.
    const Uuid id = workspace->id;
    // Whether the store has this workspace open, which sets the status, the color and the badge.
    // The row's selection asks the navigation instead, so a row can say "Open" while another page
    // is showing.
    const auto current = [needs, id] { return needs.cloud.workspaceID() == id; };
    const auto content = [=]() -> SidebarRow::Content {
        // The first match wins, so a workspace that is both a group chat and personal reads "Group
        // chat".
        const char* who = workspace->isGroupChat() ? "Group chat"
            : workspace->isPersonal()              ? "Only you"
                                                   : "Organization";
        return {workspace->label(), who, current() ? "Open" : "", current() ? Theme::grass : Theme::muted};
    };
    const Child badge = make<LetterBadge>([=] { return LetterBadge::initial(workspace->name); }, pictureSide, current);
    return make<SidebarRow>(badge, content, [needs, id] { needs.navigation.showChat(id); })
        .selected([needs, id] { return needs.navigation.showsChat(id); })
        .contextMenu([=](Menu& menu) {
            menu.item(workspace->isGroupChat() ? "Group Chat Settings…" : "Workspace Settings…",
                      [=] { needs.navigation.openOnSite(workspace->settingsPath()); });
            PinButton::addTo(menu, Pins::workspace(id));
        });
}

SidebarRow::Content agentContent(const CloudAgent& agent)
{
    // Ordered by precedence: an agent that is paused and also needs you is gold, not coral, and
    // one that needs you while working is coral, not green.
    const Color color = agent.paused() ? Theme::gold
        : agent.needsYou()             ? Theme::coral
        : agent.working()              ? Theme::grass
                                       : Theme::muted;
    // The subtitle is what the agent is doing, and its runtime's label when it has nothing to
    // tell.
    return {agent.name, agent.doing.value_or(agent.runtimeLabel()), agent.stateLabel(), color};
}

Child cloudAgentRow(const Needs& needs, const Live<CloudAgent>& agent)
{
    // One value serves the click and the selection test, so a row lights up for exactly the page
    // that it opens.
    const Selection page = Selection::agent(agent->id);
    const Child sprite =
        make<SpriteView>(agent.of(&CloudAgent::spriteSeed), agent.of(&CloudAgent::runtime), pictureSide);
    return make<SidebarRow>(sprite, agent.of(agentContent), [needs, page] { needs.navigation.show(page); })
        .selected([needs, page] { return needs.navigation.shows(page); })
        .contextMenu([agent](Menu& menu) { PinButton::addTo(menu, Pins::agent(agent->id)); });
}

SidebarRow::Content computerContent(const Computer& computer, bool isThisOne)
{
    SidebarRow::Content row{
        .title = computer.name + (isThisOne ? " (this computer)" : ""),
        .subtitle = Lists::mapped(computer.runtimes, cloud::Runtimes::label).join(", "),
        .status = computer.stateLine(MinuteClock::now()),
        .color = computer.running() > 0 ? Theme::grass
            : computer.online           ? Theme::ink
                                        : Theme::muted,
    };
    // Alerts count only while the computer is online, so health that is still on record for an
    // offline one doesn't change its row.
    if (const auto alert = computer.online && computer.health ? computer.health->alertLine() : std::nullopt) {
        // The text is appended to the state line, but the color is replaced: a computer with
        // running sessions turns from green to coral if its battery or heat is bad, and otherwise
        // to gold.
        const auto worst = std::max(computer.health->batteryLevel(), computer.health->heatLevel());
        row.status += " · " + *alert;
        row.color = worst == cloud::ComputerHealth::Level::bad ? Theme::coral : Theme::gold;
    }
    return row;
}

Child computerRow(const Needs& needs, const Live<Computer>& computer)
{
    const Selection page = Selection::computer(computer->id);
    // Only the computer's id is lowered for the comparison, so the linked machine's id has to be
    // in lower case already to match.
    const auto content = [=] {
        return computerContent(*computer, needs.cloud.linkedMachineID() == computer->id.lower());
    };
    const Child badge = make<LetterBadge>("PC", pictureSide, computer.of(&Computer::online));
    return make<SidebarRow>(badge, content, [needs, page] { needs.navigation.show(page); })
        .selected([needs, page] { return needs.navigation.shows(page); })
        .contextMenu([computer, needs](Menu& menu) {
            // The last argument is false for a computer without runtimes. The computer is read
            // inside the action, so the run gets its state at the click, not at the time the row
            // was built.
            menu.item(
                "Run a Session…", [computer, needs] { needs.navigation.setRunOn(*computer); },
                !computer->runtimes.isEmpty());
            PinButton::addTo(menu, Pins::computer(computer->id));
        });
}

Child chatsSection(const Needs& needs)
{
    // std::bind_front keeps its own copy of `needs`, so the list can go on making rows after this
    // function has returned.
    const auto all = [needs] { return needs.cloud.workspaces(); };
    return make<SidebarSection>(
        "Chats",
        make<KeyedList<Workspace>>(all, &Workspace::id, std::bind_front(workspaceRow, needs)).spacing(Space::stacked));
}

Child agentsSection(const Needs& needs)
{
    // One list holds both kinds, the cloud agents before the others, and the error line stays
    // below them all.
    const auto all = [needs] { return needs.cloud.cloudAgents() + needs.cloud.otherAgents(); };
    const Stack content =
        Column{
            make<KeyedList<CloudAgent>>(all, &CloudAgent::id, std::bind_front(cloudAgentRow, needs))
                .spacing(Space::stacked)
                .lazy(),
            Column{make<ErrorLine>([needs] { return needs.cloud.error(); })}.padding(Space::items),
        }
            .spacing(0);
    const QString help = "Add an agent to your workspace: Claude, ChatGPT, Cursor, Vore and others ("
        + Shortcuts::hint(Command::addAgents) + u')';
    return make<SidebarSection>(
        "Agents", content, SidebarSection::action("Add", help, [needs] { needs.navigation.showAddAgents = true; }));
}

Child computersSection(const Needs& needs)
{
    const auto all = [needs] { return needs.cloud.computers(); };
    const auto row = [needs](Live<Computer> computer) { return computerRow(needs, computer); };
    // The hint's text is empty as soon as one computer is listed.
    const auto hint = [all] {
        return all().isEmpty() ? "Run lumvane login on a computer to start sessions on it from here." : "";
    };
    return make<SidebarSection>(
        "Computers",
        Column{SidebarSection::hint(hint), make<KeyedList<Computer>>(all, &Computer::id, row).spacing(Space::stacked)});
}

} // namespace

WorkspaceSections::WorkspaceSections(cloud::CloudStore& cloud, Navigation& navigation)
{
    const Needs needs{cloud, navigation};
    Column{chatsSection(needs), agentsSection(needs), computersSection(needs)}.spacing(0).attachTo(this);
}

} // namespace lumvane
