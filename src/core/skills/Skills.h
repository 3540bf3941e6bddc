#pragma once

#include "base/RecordHash.h"

#include <QSet>
#include <QStringList>

#include <optional>

// The skills of the coding agents: folders with a SKILL.md. A shared skill has one copy, to which each agent links.
// What takes a home or a folder works on the disk, so call it through background().
namespace lumvane::Skills {

inline constexpr auto shared = ".agents/skills";

// Its paths are relative to the home folder.
struct Agent {
    QString id;
    QString title;
    QString root; // the agent is present when this exists
    QStringList folders;
    std::optional<QString> bundled = {}; // names the skills that the agent ships with

    // Where its links go; nothing when it reads the shared folder itself.
    std::optional<QString> linkFolder() const;
    // The id of the coding tool, which names its sprite and its sessions' tool.
    QString tool() const;

    bool operator==(const Agent&) const = default;
    friend size_t qHash(const Agent& agent, size_t seed = 0)
    {
        return RecordHash::of(std::tie(agent.id, agent.title, agent.root, agent.folders, agent.bundled), seed);
    }
};

struct Skill {
    QString name;
    QString summary;
    QString path; // where it was first found, with links resolved
    bool shared = false;
    QSet<QString> agents = {}; // the ids of those that have it

    QString id() const { return name; }

    bool operator==(const Skill&) const = default;
    friend size_t qHash(const Skill& skill, size_t seed = 0)
    {
        return RecordHash::of(std::tie(skill.name, skill.summary, skill.path, skill.shared, skill.agents), seed);
    }
};

struct Inventory {
    QList<Agent> agents; // those present
    QList<Skill> skills; // by name

    QList<Skill> skillsOf(const Agent& agent) const;
    QList<Agent> missing(const Skill& skill) const;
    QList<Skill> gaps() const; // the skills that some agent lacks

    bool operator==(const Inventory&) const = default;
    friend size_t qHash(const Inventory& inventory, size_t seed = 0)
    {
        return RecordHash::of(std::tie(inventory.agents, inventory.skills), seed);
    }
};

// What sharing did, by the paths of the agents' entries.
struct Report {
    QStringList linked = {};
    QStringList conflicts = {}; // left alone, because they hold something else
    QStringList trashed = {}; // identical copies; these are in `linked` too

    bool operator==(const Report&) const = default;
};

const QList<Agent>& known();
QList<Agent> present(const QString& home, const QList<Agent>& agents);

Inventory scan(const QString& home, const QList<Agent>& agents = known());
bool isSkill(const QString& folder);
QStringList skillNames(const QString& folder);
QSet<QString> bundledNames(const Agent& agent, const QString& home);

// The description in the front matter of a SKILL.md, as one line.
QString summary(const QString& frontMatter);

// Moves the skill to the shared folder and links every agent to it. A failure leaves done what was done.
Report share(const QString& name, const QString& home, const QList<Agent>& agents = known());

bool isRealFolder(const QString& path);

// Whether two folders hold the same files with the same bytes. What can't be read is the same as nothing else.
bool same(const QString& left, const QString& right);

} // namespace lumvane::Skills
