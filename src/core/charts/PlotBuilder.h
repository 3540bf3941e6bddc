#pragma once

#include "core/charts/AgentChart.h"
#include "core/charts/ChartData.h"

// Decides what rows of text mean: the x axis, the values, the series, the form and what fits.
namespace lumvane::PlotBuilder {

// Gives `chart` its form and plots. False when the rows make no chart.
bool read(AgentChart& chart, const ChartData::Rows& rows, const QJsonObject& input);

} // namespace lumvane::PlotBuilder
