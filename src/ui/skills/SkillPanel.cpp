/*
 * Explains the current focus beside the skill map. A switcher watches m_focus and builds a page
 * for each new value: one agent, one skill, or the list of all agents. Rows for agents and skills
 * set m_focus in turn, so the panel is its own navigation. The inventory is fixed for the panel's
 * life, while sessions, sign-in states and sharing are read from their stores through closures.
 */
#include "ui/skills/SkillPanel.h"

#include "app/roles/Navigation.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/SkillsStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Format.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "core/agents/RuntimeStore.h"
#include "platform/FileManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/StatusColor.h"
#include "ui/skills/AgentSessions.h"

namespace lumvane {
namespace {

using Skills::Agent;
using Skills::Skill;
using Activity = ClaudeSession::Activity;

constexpr int gap = 14;

struct Status {
    QString text;
    Color color;
};

// An agent that the tools store has no state for is listed only because of its folder, and says
// so. For the others at() throws on a status that the table lacks, so a new CodingAgent::Status
// needs an entry here.
Status status(const ToolsStore& tools, const Agent& agent)
{
    using enum CodingAgent::Status;
    static const std::map<CodingAgent::Status, Status> table{
        {missing, {"Program not found", Theme::coral}},
        {signIn, {"Needs you to sign in", Theme::gold}},
        {installed, {"Installed", Theme::grass}},
        {ready, {"Signed in", Theme::grass}},
    };
    // Held in a variable so that the test and the lookup use the same states.
    const auto states = tools.states();
    return states.contains(agent.id) ? table.at(states[agent.id].status) : Status{"Skills folder found", Theme::muted};
}

// Ends with a full stop and a space because agentRow() puts the status right behind it: "3 open, 1
// working. Signed in". Without open sessions it is empty and the status stands alone.
QString sessionsPrefix(const AgentSessions& sessions)
{
    if (sessions.open() == 0)
        return {};
    const QString working = sessions.working() > 0 ? ", " + QString::number(sessions.working()) + " working" : "";
    return QString::number(sessions.open()) + " open" + working + ". ";
}

Text& heading(const Value<QString>& text)
{
    return make<Text>(text, TextStyle::body).pixel();
}

Text& words(const Value<QString>& text)
{
    return make<Text>(text, TextStyle::compact);
}

// Cut in the middle when too long, which keeps the start and the file name in sight. The tooltip
// has the whole path.
Text& pathText(const QString& path)
{
    return make<Text>(path, TextStyle::caption).mono().lines(1, Qt::ElideMiddle).help(path).selectable();
}

// A card of rows with hairlines between them.
template <class T, class Key, class Build>
Child listBox(const Value<QList<T>>& items, Key key, Build row)
{
    const auto ruled = [=](const Live<T>& item) -> Child {
        // Asks the current list each time, so a divider appears when another item comes after this
        // one. The last item is found by comparing values, so T needs an equality operator, and
        // equal items would both pass for the last.
        const auto followed = [=] { return !items().endsWith(*item); };
        return Column{row(item), make<Divider>().visibleWhen(followed)}.spacing(0).fillWidth();
    };
    return make<KeyedList<T>>(items, key, ruled).card();
}

// The label takes the spare width and the trailing text is rigid, so a long label gives way before
// the trailing text does.
Stack boxRow(const Child& light, const Child& label, Text& trailing)
{
    return Row{light, Row{label}.fillWidth(), trailing.rigid()}.padding(Space::rows, Space::parts);
}

Child sessionRow(const SkillsView::Needs& needs, const Live<ClaudeSession>& session)
{
    // The color and the title are looked up inside closures, so they can change without the row
    // being built again.
    const auto color = [session] { return statusColor(session->activity()); };
    return make<Clickable>(boxRow(make<StatusLight>(color, 6), words([session, needs] {
                                                                   return Names::shown(needs.tools.title(*session));
                                                               }).lines(1),
                                  make<Text>(session.of(&ClaudeSession::toolName), TextStyle::caption)),
                           [session, needs] { needs.navigation.show(Selection::claudeSession(session->sessionID)); })
        .flat()
        .help("Open this session");
}

// Takes no room while there are no sessions.
Child sessionsSection(const SkillsView::Needs& needs, const Value<QString>& title,
                      const Value<QList<ClaudeSession>>& sessions)
{
    return Column{heading(title),
                  listBox<ClaudeSession>(sessions, &ClaudeSession::sessionID, std::bind_front(sessionRow, needs))}
        .spacing(gap)
        .visibleWhen([sessions] { return !sessions().isEmpty(); });
}

Child holderRow(const Skill& skill, const Live<Agent>& agent)
{
    // Decided once, when the row is built, from the copy of the skill that is bound into the row's
    // builder.
    const bool has = skill.agents.contains(agent->id);
    return boxRow(
        make<StatusLight>(has ? Theme::grass : Theme::coral, 7), words(agent->title),
        make<Text>(has ? "Can use it" : "Missing", TextStyle::caption).color(has ? Theme::muted : Theme::coral));
}

} // namespace

SkillPanel::SkillPanel(const SkillsView::Needs& needs, SkillsStore& store, Skills::Inventory inventory,
                       Live<SkillFocus> focus)
    : m_needs(needs)
    , m_store(store)
    , m_inventory(std::move(inventory))
    , m_focus(std::move(focus))
{
    setContent(this,
               make<Switcher>([this] { return *m_focus; },
                              [this](const SkillFocus& now) -> Child {
                                  // Stands above every page, so the store's notice stays in view
                                  // when the focus moves on.
                                  Text& notice = words([this] { return m_store.notice(); }).muted();
                                  return make<ScrollArea>(
                                      Column{notice, content(now).spacing(gap)}.spacing(gap).padding(Space::cards));
                              }));
}

Stack SkillPanel::content(const SkillFocus& focus) const
{
    // The key alone isn't enough, since an agent's id may equal a skill's name, so the kind has to
    // fit too. A focus that the inventory doesn't have falls through both tests and shows all
    // agents, as does no focus at all.
    if (const auto found = Lists::find(m_inventory.agents, &Agent::id, focus.key);
        found && focus.kind == SkillFocus::Kind::agent)
        return agent(*found);
    if (const auto found = Lists::find(m_inventory.skills, &Skill::name, focus.key);
        found && focus.kind == SkillFocus::Kind::skill)
        return skill(*found);
    return agents();
}

Stack SkillPanel::agents() const
{
    // Takes every session that isn't idle, so the section includes those waiting on you and not
    // only those at work.
    const auto busy = [this] {
        return Lists::filtered(m_needs.local.sessions(),
                               [](const ClaudeSession& session) { return session.activity() != Activity::idle; });
    };
    return Column{
        heading("Coding agents on this computer"),
        words("Each reads skills from its own folder. Those folders link to one shared folder, so a skill added there "
              "reaches every agent.")
            .muted(),
        listBox<Agent>(m_inventory.agents, &Agent::id, [this](const Live<Agent>& each) { return agentRow(*each); }),
        sessionsSection(m_needs, "Working or waiting on you", busy),
    };
}

Child SkillPanel::agentRow(const Agent& agent) const
{
    // Captures a copy of the agent, because the closure outlives the reference passed in. The
    // light and the line of detail both ask it, so color and text follow the same status.
    const auto now = [this, agent] { return status(m_needs.tools, agent); };
    const auto detail = [now, sessions = AgentSessions{m_needs.local, agent.id}] {
        return QString(sessionsPrefix(sessions) + now().text);
    };
    const QString count = QString::number(m_inventory.skillsOf(agent).size()) + " skills";
    return make<Clickable>(boxRow(make<StatusLight>([now] { return now().color; }, 7),
                                  Column{words(agent.title).medium(), make<Text>(detail, TextStyle::caption)}.spacing(
                                      Space::hairline),
                                  make<Text>(count, TextStyle::caption).equalDigits())
                               .padding(Space::rows, Space::barInset),
                           focusing(SkillFocus::agent(agent.id)))
        .flat();
}

Stack SkillPanel::agent(const Agent& agent) const
{
    // The folders are relative to the home folder and get "~/" in front.
    Column folders{};
    for (const QString& folder : agent.folders)
        folders.add(pathText("~/" + folder));

    // Names and count come from the fixed inventory, in contrast to the open sessions below, which
    // are counted anew whenever their closures run.
    const QList<Skill> held = m_inventory.skillsOf(agent);
    Column names{};
    for (const Skill& skill : held)
        names.add(make<Clickable>(words(Names::shown(skill.name)), focusing(SkillFocus::skill(skill.name))).flat());

    const AgentSessions sessions{m_needs.local, agent.id};
    Column column{
        heading(agent.title),
        words([this, agent] { return status(m_needs.tools, agent).text; }).muted(),
        folders.spacing(Space::stacked),
        sessionsSection(
            m_needs, [sessions] { return Format::plural(sessions.open(), "open session"); },
            [sessions] { return sessions.all(); }),
        heading(Format::plural(held.size(), "skill")),
        names.spacing(Space::beside),
    };

    // The rest of the inventory: with five skills of which the agent has three, the heading says
    // "Missing 2".
    const QList<Skill> lacking =
        Lists::filtered(m_inventory.skills, [&](const Skill& skill) { return !skill.agents.contains(agent.id); });
    // An agent that has everything gets no heading, names or button. Otherwise the button shares
    // just the lacking skills, not the whole inventory.
    if (!lacking.isEmpty()) {
        column.add(heading("Missing " + QString::number(lacking.size())))
            .add(words(Lists::mapped(lacking, [](const Skill& each) { return Names::shown(each.name); }).join(", "))
                     .color(Theme::coral))
            .add(shareButton("Share them with every agent", lacking));
    }
    return column;
}

Stack SkillPanel::skill(const Skill& skill) const
{
    // Both conditions matter. A skill that every agent has in a folder of its own, but that isn't
    // shared, still gets the share button. When both hold, an empty child takes the button's
    // place.
    const bool everywhere = skill.shared && m_inventory.missing(skill).isEmpty();
    return Column{
        heading(Names::shown(skill.name)),
        words(skill.summary),
        pathText(Paths::abbreviatingHome(skill.path)),
        words("Not in the shared folder yet: only the agents below that have it can use it.")
            .muted()
            .visibleWhen(!skill.shared),
        listBox<Agent>(m_inventory.agents, &Agent::id, std::bind_front(holderRow, skill)),
        Row{everywhere ? Child() : shareButton("Share with every agent", {skill}),
            make<Button>("Show in Files", [path = skill.path] { FileManager::reveal(path); })},
    };
}

// Caption and enabled state both follow the store, so while one share runs, every such button
// reads "Sharing" and can't start another. The skills are captured by copy, as the caller's list
// is gone by the time of the click.
Child SkillPanel::shareButton(const QString& title, const QList<Skill>& skills) const
{
    return make<Button>([this, title] { return m_store.sharing() ? "Sharing" : title; },
                        [this, skills] { m_store.share(skills); })
        .primary()
        .enabledWhen([this] { return !m_store.sharing(); });
}

// Sets the target without toggling, so unlike on the map a second click on the same target doesn't
// clear the focus. The switcher then replaces the page that holds the clicked row.
Action SkillPanel::focusing(const SkillFocus& target) const
{
    return [this, target] { m_focus.set(target); };
}

} // namespace lumvane
