#pragma once

#include "core/cloud/CloudAgent.h"

namespace lumvane::cloud {

// A workspace's members and agents, and who reports to whom.
struct OrgChart {
    struct Member {
        Uuid id;
        QString name;
        std::optional<QString> role;
        std::optional<bool> me;
        LUMVANE_RECORD(Member, id, name, role, me)

        QString roleLabel() const;
        QString displayName() const { return me == true && name != "You" ? name + " (you)" : name; }
    };

    struct Agent {
        enum class Tone { on, off, alert };

        struct Status {
            QString text;
            Tone tone;

            bool operator==(const Status&) const = default;
        };

        Uuid id;
        QString name;
        std::optional<QString> label;
        QString runtime;
        QString spriteSeed;
        std::optional<Uuid> ownerMemberId;
        std::optional<QString> role;
        std::optional<QString> department;
        std::optional<Uuid> reportsTo;
        std::optional<Word<CloudAgent::Health>> health;
        std::optional<Word<CloudAgent::Activity>> activity;
        std::optional<bool> paused;
        std::optional<QString> doing;
        std::optional<qint64> level;
        std::optional<double> score;
        LUMVANE_RECORD(Agent, id, name, label, runtime, spriteSeed, ownerMemberId, role, department, reportsTo, health,
                       activity, paused, doing, level, score)

        QString displayName() const;
        Status status() const;
    };

    // An agent with those of its lane that report to it.
    struct Unit {
        Agent agent;
        QList<Unit> reports;

        bool operator==(const Unit& other) const;
        friend size_t qHash(const Unit& unit, size_t seed = 0)
        {
            return RecordHash::of(std::tie(unit.agent, unit.reports), seed);
        }
        Uuid id() const { return agent.id; }
    };

    // A department's agents.
    struct Lane {
        QString key;
        QString name;
        QList<Unit> units; // those with reports first
        int count = 0;
        QList<Uuid> owners; // the members that its top agents answer to

        bool operator==(const Lane&) const = default;
        friend size_t qHash(const Lane& lane, size_t seed = 0)
        {
            return RecordHash::of(std::tie(lane.key, lane.name, lane.units, lane.count, lane.owners), seed);
        }
        const QString& id() const { return key; }
        QList<Unit> leads() const;
        QList<Unit> solo() const;
    };

    std::optional<bool> coordinator;
    std::optional<QStringList> departments;
    std::optional<QList<Member>> members;
    std::optional<QList<Agent>> agents;
    LUMVANE_RECORD(OrgChart, coordinator, departments, members, agents)

    // The key of the lane for agents without a listed department.
    static constexpr QLatin1StringView unassigned{"none"};

    static bool byStanding(const Agent& first, const Agent& second);

    // Cards per row in a grid of so many.
    static int columns(qsizetype cards);

    QList<Lane> lanes() const;
};

} // namespace lumvane::cloud
