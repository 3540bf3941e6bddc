/*
 * Builds a chart from a tool call: the labels come from the input, the plots from PlotBuilder.
 */
#include "core/charts/AgentChart.h"

#include "base/JsonLists.h"
#include "core/charts/PlotBuilder.h"

#include <QJsonArray>

namespace lumvane {

AgentChart AgentChart::of(const QJsonObject& input, const std::optional<QString>& before, const QString& result)
{
    AgentChart chart;
    chart.title = input["title"].toString();
    chart.unit = input["unit"].toString();
    chart.stacked = input["combine"] == "sum";
    chart.summary = result;

    const QJsonValue data = input["data"];
    const auto objects = JsonLists::objects(data);
    // Objects in the input come first, then its text, then the preceding result.
    const auto rows = objects ? ChartData::rows(*objects) : ChartData::table(data.toString(before.value_or("")));
    // When those rows make no chart, the "- label: amount" lines of the result become bars.
    if (!PlotBuilder::read(chart, rows, input))
        PlotBuilder::read(chart, ChartData::listed(result), {{"x", "x"}, {"y", QJsonArray{"y"}}, {"form", "bars"}});
    return chart;
}

} // namespace lumvane
