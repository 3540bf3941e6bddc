/*
 * Lists one machine's agents under a label for each tool. A watch recomputes the groups with
 * groupsOn(), and keyed lists turn them into labels and rows, matched by tool and by session id.
 * When there are no groups, a hint from whyEmpty() stands in their place.
 */
#include "ui/sidebar/MachineSection.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Strings.h"
#include "core/agents/RuntimeStore.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/SessionList.h"
#include "ui/sidebar/SessionNeeds.h"
#include "ui/sidebar/SessionTree.h"
#include "ui/sidebar/SidebarSection.h"
#include "ui/sidebar/ToolLabel.h"
#include "ui/sidebar/ToolSessions.h"

namespace lumvane {
namespace {

constexpr int toolInset = 8;
// Larger than the tool's inset, so that sessions sit indented under their tool's label.
constexpr int sessionInset = 34;

QList<ToolSessions> groupsOn(const AgentRoster& runtime, const QString& machine)
{
    // The tree is built from this machine's agents alone, so a parent on another machine isn't
    // part of it.
    const SessionTree tree(
        Lists::filtered(runtime.agents(), [&](const RuntimeTerminal& agent) { return agent.machine() == machine; }));
    // A QMap keeps the groups sorted by tool, whatever order the agents come in.
    QMap<QString, ToolSessions> groups;
    for (const RuntimeTerminal& root : tree.roots()) {
        // The root's tool decides the group for its whole tree, so a child that runs another tool
        // stays under its parent.
        ToolSessions& group = groups[root.tool()];
        group.tool = root.tool();
        group.sessions += tree.rows(root);
    }
    return groups.values();
}

QString whyEmpty(const RuntimeMachine& machine)
{
    if (machine.connected())
        return "No sessions on this machine.";
    const QString state = machine.state ? machine.state->text() : "Offline";
    // Capitalizes each word, so a state of "not connected" reads "Not Connected".
    return Lists::mapped(state.toLower().split(u' '), Strings::capitalizedFirst).join(u' ');
}

} // namespace

MachineSection::MachineSection(const SessionNeeds& needs, const Live<RuntimeMachine>& machine)
{
    const Live<QList<ToolSessions>> groups;
    watch(this, [=] { groups.set(groupsOn(needs.runtime, machine->name)); });

    const auto row = [needs](Live<ListedSession> session) { return SessionList::row(needs, session, sessionInset); };
    const auto list = [row](Live<ToolSessions> group) -> Child {
        // The tool can be read once, because it is the key by which the outer list tells its
        // groups apart.
        return Column{
            make<ToolLabel>(group->tool, toolInset),
            make<KeyedList<ListedSession>>(group.of(&ToolSessions::sessions), &ListedSession::id, row)
                .spacing(SidebarSection::rowGap)
                .lazy(),
        }
            .spacing(SidebarSection::rowGap);
    };
    const Stack content = Column{
        make<KeyedList<ToolSessions>>(groups, &ToolSessions::tool, list).spacing(SidebarSection::rowGap),
        SidebarSection::hint([=] { return groups->isEmpty() ? whyEmpty(*machine) : QString(); }),
    };
    // The title is read once too, which is why the machine must keep its name.
    setContent(this, make<SidebarSection>(Names::shown(machine->name), content));
}

} // namespace lumvane
