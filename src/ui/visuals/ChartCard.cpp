/*
 * Stacks a chart's title, a PlotView for each plot and a note of what was left out; a chart
 * without plots shows its summary text instead.
 */
#include "ui/visuals/ChartCard.h"

#include "ui/kit/Text.h"
#include "ui/visuals/PlotView.h"

namespace lumvane {

ChartCard::ChartCard(const AgentChart& chart)
{
    Column column{make<Text>(chart.title, TextStyle::message).semibold()};
    if (chart.plots.isEmpty()) {
        Text& summary = make<Text>(chart.summary, TextStyle::compact).selectable();
        // An empty result still stands as a line of its own.
        if (chart.summary.isEmpty())
            summary.minHeight(QFontMetrics(TextStyle::compact.font()).height());
        column.add(summary);
    }
    for (const AgentChart::Plot& plot : chart.plots)
        column.add(make<PlotView>(chart, plot));
    // With nothing left over there is no note, so the card ends with its last plot or the summary.
    if (chart.left > 0)
        column.add(make<Text>(QString::number(chart.left) + " more not shown", TextStyle::caption));
    column.spacing(Space::group).attachTo(this);
    padding(Space::block).fillWidth().card();
}

} // namespace lumvane
