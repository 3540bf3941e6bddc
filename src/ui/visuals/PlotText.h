#pragma once

#include "core/charts/AgentChart.h"

// The words and numbers on a plot.
namespace lumvane::PlotText {

// "1,234 ms", "-$0.5", "12%"
QString label(double value, const QString& unit);
// The value's share of the plot's total; empty when that is not positive.
QString part(double value, const AgentChart::Plot& plot);
// One entry for each colour.
QStringList legend(AgentChart::Form form, const AgentChart::Plot& plot);
// The name of that time, then each value at it.
QStringList readOut(const AgentChart::Plot& plot, const QString& unit, const QDateTime& time);
// Axis labels for ascending times, as short as still tells them apart.
QStringList times(const QList<QDateTime>& dates);

} // namespace lumvane::PlotText
