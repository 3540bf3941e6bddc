#pragma once

#include "core/charts/AgentChart.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// A row for each label of a plot, with a horizontal bar and a value for each of its points.
class BarList : public View {
public:
    BarList(const AgentChart::Plot& plot, const QString& unit);
};

} // namespace lumvane
