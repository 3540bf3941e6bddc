#pragma once

#include "core/cloud/Computer.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// Readings of a computer's health report under a caption, and how old they are.
class HealthCard : public View {
public:
    using Level = cloud::ComputerHealth::Level;

    struct Reading {
        QString label;
        std::optional<QString> value; // without one, the reading is not shown
        Level level = Level::ok;
        std::optional<double> bar = {};
        QString help = {};

        bool operator==(const Reading&) const = default;
    };

    // Gauges sit in the middle of their rows; facts, which may wrap and be copied, on the first line of text.
    enum class Look { gauges, facts };

    HealthCard(const QString& title, const Live<cloud::Computer>& computer, const Value<QList<Reading>>& readings,
               Look look);
};

} // namespace lumvane
