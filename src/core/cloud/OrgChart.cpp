/*
 * Turns the flat list of agents into lanes of reporting trees. lanes() sorts all agents once and
 * deals them out by department; laneOf() finds the heads in each lane, and unitOf() builds the
 * tree below each. These steps walk their lists in order, so the ranking holds among siblings
 * without another sort. The set of placed agents is shared by all trees of a lane.
 */
#include "core/cloud/OrgChart.h"

#include "base/Format.h"
#include "base/Lists.h"
#include "base/Strings.h"

#include <QCollator>

namespace lumvane::cloud {
namespace {

using Agent = OrgChart::Agent;
using Unit = OrgChart::Unit;

bool hasReports(const Unit& unit)
{
    return !unit.reports.isEmpty();
}

QSet<Uuid> idsOf(const QList<Agent>& agents)
{
    // The list needs a name of its own, since both iterators must come from the same one.
    const QList<Uuid> ids = Lists::mapped(agents, &Agent::id);
    return {ids.begin(), ids.end()};
}

bool reportsToOneOf(const Agent& agent, const QSet<Uuid>& ids)
{
    return agent.reportsTo && ids.contains(*agent.reportsTo);
}

// Marks the head as placed before it goes down, which ends the recursion on a cycle. If A and B
// report to each other, starting at A adds B below it, and B then finds A already placed.
Unit unitOf(const Agent& head, const QList<Agent>& ranked, QSet<Uuid>& placed)
{
    placed.insert(head.id);
    Unit unit{head, {}};
    for (const Agent& agent : ranked) {
        if (agent.reportsTo == head.id && !placed.contains(agent.id))
            unit.reports.append(unitOf(agent, ranked, placed));
    }
    return unit;
}

OrgChart::Lane laneOf(const QString& key, const QList<Agent>& ranked, const QSet<Uuid>& everyone)
{
    OrgChart::Lane lane{key, key == OrgChart::unassigned ? "No department yet" : key, {}, int(ranked.size()), {}};
    const QSet<Uuid> here = idsOf(ranked);
    // An agent whose manager is unknown or sits in another lane is at the top of this one.
    const auto top = Lists::filtered(ranked, [&](const Agent& agent) { return !reportsToOneOf(agent, here); });

    // Every top agent heads a unit, even one whose id another shares; whoever is left after their trees hangs on a
    // reporting cycle.
    QSet<Uuid> placed;
    for (const Agent& agent : top)
        lane.units.append(unitOf(agent, ranked, placed));
    // On a cycle of two, the higher ranked agent comes up first and heads the unit, with the other
    // as its report.
    for (const Agent& agent : ranked) {
        if (!placed.contains(agent.id))
            lane.units.append(unitOf(agent, ranked, placed));
    }
    // The partition must be stable to keep the ranking within both groups.
    std::stable_partition(lane.units.begin(), lane.units.end(), hasReports);

    // An agent whose manager sits in another lane adds no owner, because it answers to that
    // manager. An owner of several top agents is listed once.
    for (const Agent& agent : top) {
        if (agent.ownerMemberId && !reportsToOneOf(agent, everyone) && !lane.owners.contains(*agent.ownerMemberId))
            lane.owners.append(*agent.ownerMemberId);
    }
    return lane;
}

} // namespace

QString OrgChart::Member::roleLabel() const
{
    static const QHash<QString, QString> labels{{"owner", "Owner"}, {"admin", "Admin"}, {"guest", "Guest"}};
    // A missing role and one outside the table both read "Member".
    return labels.value(role.value_or(""), "Member");
}

QString Agent::displayName() const
{
    return Strings::nonEmpty(label).value_or(name);
}

Agent::Status Agent::status() const
{
    using Activity = CloudAgent::Activity;
    using Health = CloudAgent::Health;
    static const QHash<Activity, Status> resting{
        {Activity::blocked, {"Blocked", Tone::alert}},
        {Activity::waiting_for_owner, {"Waiting for owner", Tone::alert}},
        {Activity::asleep, {"Asleep", Tone::off}},
    };
    // The order of these checks decides which state shows: a paused agent that is also marked as
    // working reads "Paused", and a quarantined one reads "Quarantined" whatever else holds.
    if (health == Health::quarantined)
        return {"Quarantined", Tone::alert};
    if (paused == true)
        return {"Paused", Tone::off};
    if (health == Health::new_)
        return {"Not checked in yet", Tone::alert};
    if (activity == Activity::working || activity == Activity::thinking)
        return {Strings::nonEmpty(doing) ? "Working: " + *doing : QString("Working"), Tone::on};
    const Status idle{"Idle", Tone::off};
    // A missing activity or one outside the table counts as idle.
    return activity ? activity->valueIn(resting, idle) : idle;
}

bool Unit::operator==(const Unit& other) const
{
    // Units are compared with this same operator, so whole trees are compared, in order. Lists of
    // different lengths are unequal.
    return agent == other.agent
        && std::equal(reports.begin(), reports.end(), other.reports.begin(), other.reports.end());
}

QList<Unit> OrgChart::Lane::leads() const
{
    return Lists::filtered(units, hasReports);
}

QList<Unit> OrgChart::Lane::solo() const
{
    return Lists::filtered(units, std::not_fn(hasReports));
}

bool OrgChart::byStanding(const Agent& first, const Agent& second)
{
    // A missing score counts as 0 and a missing level as 1. The score decides first, and the level
    // only between equal scores.
    const auto standing = [](const Agent& agent) {
        return std::pair(agent.score.value_or(0), agent.level.value_or(1));
    };
    if (standing(first) != standing(second))
        return standing(first) > standing(second);
    // Each thread makes its collator once, at its first comparison of two agents with equal
    // standing.
    thread_local const QCollator collator(Format::locale());
    if (const int order = collator.compare(first.displayName(), second.displayName()); order != 0)
        return order < 0;
    // The id settles what is left, so two agents with the same standing and name still have a
    // fixed order.
    return first.id < second.id;
}

int OrgChart::columns(qsizetype cards)
{
    // No cards still give one column, so a caller can divide by the result. Four cards make two
    // rows of two, five to eight take three columns, and more take four.
    if (cards <= 3)
        return std::max(int(cards), 1);
    if (cards == 4)
        return 2;
    return cards <= 8 ? 3 : 4;
}

QList<OrgChart::Lane> OrgChart::lanes() const
{
    const QStringList listed = departments.value_or(QStringList());
    const QSet<QString> names(listed.begin(), listed.end());
    // A department listed twice has one lane, as does one named like the lane of the unlisted.
    QStringList keys = listed;
    // The lane of the unlisted comes last, unless a listed department has its key: removing
    // duplicates keeps the first place.
    keys.append(unassigned);
    keys.removeDuplicates();

    const QList<Agent> everyone = Lists::sorted(agents.value_or(QList<Agent>()), byStanding);
    const QSet<Uuid> ids = idsOf(everyone);
    QHash<QString, QList<Agent>> byLane;
    // A department that isn't in the list counts as none.
    for (const Agent& agent : everyone)
        byLane[agent.department && names.contains(*agent.department) ? *agent.department : unassigned].append(agent);

    QList<Lane> lanes;
    for (const QString& key : std::as_const(keys)) {
        // A department without agents gets no lane.
        if (byLane.contains(key))
            lanes.append(laneOf(key, byLane[key], ids));
    }
    return lanes;
}

} // namespace lumvane::cloud
