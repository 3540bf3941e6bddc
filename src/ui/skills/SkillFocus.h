#pragma once

#include <QHash>
#include <QString>

namespace lumvane {

// What the skill map lights and the skill panel explains. It may name something that the last scan didn't find.
struct SkillFocus {
    enum class Kind { none, skill, agent };

    static SkillFocus skill(const QString& name) { return {Kind::skill, name}; }
    static SkillFocus agent(const QString& id) { return {Kind::agent, id}; }

    bool operator==(const SkillFocus&) const = default;
    friend size_t qHash(const SkillFocus& focus, size_t seed = 0)
    {
        return qHashMulti(seed, int(focus.kind), focus.key);
    }

    Kind kind = Kind::none;
    QString key;
};

} // namespace lumvane
