#pragma once

#include "core/skills/Skills.h"
#include "ui/skills/SkillFocus.h"

#include <QHash>
#include <QPainterPath>

namespace lumvane {

// Where the skill map's parts lie: agents at the left, the shared folder in the middle, skills at the right.
struct SkillMapLayout {
    static constexpr int tileWidth = 92;
    static constexpr int hubWidth = 112;
    static constexpr int labelWidth = 220;
    static constexpr int leastSkillsX = 360;

    struct Line {
        enum class Look { plain, missing, lit };

        QPoint from;
        QPoint to;
        Look look = Look::plain;

        QPainterPath curve() const;
        bool operator==(const Line&) const = default;
    };

    static int leastHeight(const Skills::Inventory& inventory);
    // The agents and the hub are centred on the `visible` height, the skills on the whole.
    static SkillMapLayout of(const Skills::Inventory& inventory, QSize size, int visible);

    QList<Line> lines(const Skills::Inventory& inventory, const SkillFocus& focus) const;

    QHash<QString, QPoint> agents; // the centres of the tiles, by id
    QHash<QString, QPoint> skills; // the middles of the labels' left edges, by name
    QPoint hub;

    bool operator==(const SkillMapLayout&) const = default;
};

} // namespace lumvane
