#pragma once

#include "core/charts/AgentChart.h"

#include <QPolygonF>

// Where the marks of a plot lie. A `color` is a position in the palette, which repeats.
namespace lumvane::PlotLayout {

struct Bar {
    QRectF rect;
    qsizetype color = 0;

    bool operator==(const Bar&) const = default;
};

struct Line {
    QPolygonF points;
    qsizetype color = 0;
};

// A line or column chart. Points without a date have no place on it.
struct Timed {
    QList<Line> lines;
    QList<Bar> columns;
    QList<std::pair<double, double>> values; // the grid: each value and its y
    QList<std::pair<QDateTime, double>> times; // ascending: each time and its x
};

// Round values from at most zero to at least zero, between which everything that is drawn lies.
QList<double> valueTicks(const AgentChart& chart, const AgentChart::Plot& plot);
Timed timed(const AgentChart& chart, const AgentChart::Plot& plot, const QRectF& area);
// The time of `layout` nearest to `x`; of two equally near, that of the point that comes first in `plot`.
std::optional<std::pair<QDateTime, double>> nearest(const Timed& layout, const AgentChart::Plot& plot, double x);

// The parts of the whole, end to end across `area`.
QList<Bar> shares(const AgentChart::Plot& plot, const QRectF& area);

// The labels of a list of bars, one row for each run of points that share one.
QStringList rows(const AgentChart::Plot& plot);
// One bar of a list of bars, which leaves room in `area` for the value after it.
Bar bar(const AgentChart::Plot& plot, const AgentChart::Point& point, const QRectF& area);

} // namespace lumvane::PlotLayout
