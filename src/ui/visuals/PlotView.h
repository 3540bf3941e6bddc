#pragma once

#include "core/charts/AgentChart.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// One plot of a chart under its name and legend, drawn in the chart's form.
class PlotView : public View {
public:
    PlotView(const AgentChart& chart, const AgentChart::Plot& plot);

    static Color color(qsizetype position) { return Theme::series[position % Theme::series.size()]; }
};

} // namespace lumvane
