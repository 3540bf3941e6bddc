#pragma once

#include "core/charts/AgentChart.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// A chart's title and plots, or the chart tool's own words when no plot could be read.
class ChartCard : public View {
public:
    explicit ChartCard(const AgentChart& chart);
};

} // namespace lumvane
