/*
 * Computes the map's geometry without touching a widget. of() turns the inventory and the sizes
 * into points for tiles, hub and labels, and lines() joins those points into links whose look
 * depends on the focus. lines() needs the inventory that of() was given, since it finds the points
 * by agent id and skill name.
 */
#include "ui/skills/SkillMapLayout.h"

#include "base/Lists.h"

namespace lumvane {
namespace {

constexpr int agentsX = 90;
constexpr int agentsMargin = 40;
constexpr double widestAgentStep = 104;
constexpr int skillsWidth = 250;
constexpr int skillsMargin = 48;
constexpr int narrowestSkillStep = 26;
constexpr double widestSkillStep = 36.4;
constexpr int labelGap = 6;

// The points of a column that is centred on `height`, by the ids of its items.
template <class Item, class Id>
QHash<QString, QPoint> column(const QList<Item>& items, Id id, int x, int height, double step)
{
    QHash<QString, QPoint> points;
    // Three items with a step of 50 in a height of 200 start at 50 and end at 150.
    const double top = (height - double(items.size() - 1) * step) / 2;
    for (qsizetype index = 0; index < items.size(); ++index)
        points.insert(std::invoke(id, items[index]), {x, qRound(top + double(index) * step)});
    return points;
}

// Counts an empty list as one item, which avoids a division by zero.
double share(int room, qsizetype count)
{
    return room / std::max(double(count), 1.0);
}

} // namespace

QPainterPath SkillMapLayout::Line::curve() const
{
    // Both control points lie halfway across, each level with its own end, so a curve leaves and
    // arrives horizontally.
    const QPointF bend((to.x() - from.x()) / 2.0, 0);
    QPainterPath path(from);
    path.cubicTo(from + bend, to - bend, to);
    return path;
}

int SkillMapLayout::leastHeight(const Skills::Inventory& inventory)
{
    // Ten skills need 308. Less the margin of 48, that gives each the narrowest step of 26 in
    // of().
    return narrowestSkillStep * int(inventory.skills.size()) + skillsMargin;
}

SkillMapLayout SkillMapLayout::of(const Skills::Inventory& inventory, QSize size, int visible)
{
    // Below a width of 610 the skills stop moving left and stay at 360.
    const int skillsX = std::max(leastSkillsX, size.width() - skillsWidth);
    // Five agents in a visible height of 440 get 80 each. Two would get 200 and are held at 104.
    const double agentStep = std::min(share(visible - agentsMargin, inventory.agents.size()), widestAgentStep);
    const double skillStep = std::clamp<double>(share(size.height() - skillsMargin, inventory.skills.size()),
                                                narrowestSkillStep, widestSkillStep);
    return {
        .agents = column(inventory.agents, &Skills::Agent::id, agentsX, visible, agentStep),
        .skills = column(inventory.skills, &Skills::Skill::name, skillsX, size.height(), skillStep),
        .hub = {qRound((skillsX + agentsX) / 2.0), qRound(visible / 2.0)},
    };
}

QList<SkillMapLayout::Line> SkillMapLayout::lines(const Skills::Inventory& inventory, const SkillFocus& focus) const
{
    using enum Line::Look;
    const QPoint halfHub(hubWidth / 2, 0);
    const auto tileEdge = [this](const Skills::Agent& agent) { return agents[agent.id] + QPoint(tileWidth / 2, 0); };
    // A shared skill in focus changes the agents' side: every agent gets a link to the hub, lit if
    // it has the skill and otherwise `missing`.
    const auto sharedInFocus = Lists::first(inventory.skills, [&](const Skills::Skill& skill) {
        return skill.shared && focus == SkillFocus::skill(skill.name);
    });

    QList<Line> all;
    for (const Skills::Agent& agent : inventory.agents) {
        if (sharedInFocus)
            all << Line{tileEdge(agent), hub - halfHub, sharedInFocus->agents.contains(agent.id) ? lit : missing};
        else if (std::ranges::any_of(inventory.skillsOf(agent), &Skills::Skill::shared))
            all << Line{tileEdge(agent), hub - halfHub, focus == SkillFocus::agent(agent.id) ? lit : plain};
    }
    for (const Skills::Skill& skill : inventory.skills) {
        const QPoint end = skills[skill.name] - QPoint(labelGap, 0);
        const bool inFocus = focus == SkillFocus::skill(skill.name);
        // A shared skill has one link, from the hub. Any other has one from each agent that holds
        // it.
        if (skill.shared) {
            const bool held = focus.kind == SkillFocus::Kind::agent && skill.agents.contains(focus.key);
            all << Line{hub + halfHub, end, inFocus || held ? lit : plain};
            continue;
        }
        for (const Skills::Agent& agent : inventory.agents) {
            if (skill.agents.contains(agent.id))
                all << Line{tileEdge(agent), end, inFocus || focus == SkillFocus::agent(agent.id) ? lit : plain};
        }
    }
    return all;
}

} // namespace lumvane
