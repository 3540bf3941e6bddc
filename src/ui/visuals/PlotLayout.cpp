/*
 * Turns a plot's points into rectangles and polylines within a given area, without painting
 * anything. For charts over time, extents() piles up the values, valueTicks() spans them with
 * round steps, and timed() maps both to positions, which nearest() then searches. shares() and
 * bar() work from the points directly, each with its own scale. All of them return plain values
 * and keep no state between calls.
 */
#include "ui/visuals/PlotLayout.h"

#include "base/Dates.h"

#include <QSet>

#include <set>

namespace lumvane::PlotLayout {
namespace {

using Plot = AgentChart::Plot;
using Point = AgentChart::Point;

constexpr double wantedSteps = 4;
constexpr double smallestStep = 0.01; // labels show no more decimals
constexpr double roomForValue = 80;

qsizetype colorOf(const Plot& plot, const Point& point)
{
    // A series that isn't listed gives -1, which becomes the first colour.
    return std::max<qsizetype>(plot.series.indexOf(point.series), 0);
}

bool standSideBySide(const AgentChart& chart, const Plot& plot)
{
    return !chart.stacked && plot.series.size() > 1;
}

// A dated point with the values between which it is drawn.
struct Extent {
    const Point* point;
    double from;
    double to;
};

QList<Extent> extents(const AgentChart& chart, const Plot& plot)
{
    QList<Extent> result;
    // A pile is kept for each date, column place and sign, so negative values grow down from zero
    // apart from positive ones. Stacked columns of 3, 5 and -2 on one date span 0 to 3, 3 to 8 and
    // 0 to -2. In other forms the pile stays at zero, and `to` is the value itself.
    std::map<std::tuple<QDateTime, qsizetype, bool>, double> piles;
    for (const Point& point : plot.points) {
        if (!point.date)
            continue;
        double& pile = piles[{*point.date, standSideBySide(chart, plot) ? colorOf(plot, point) : 0, point.y < 0}];
        result << Extent{&point, pile, pile + point.y};
        if (chart.form == AgentChart::Form::columns)
            pile += point.y;
    }
    return result;
}

double roundStep(double rough)
{
    // `rough` must be above zero for the logarithm. For 37 the power is 10; 10 and 20 are too
    // small, so the step is 50. For 70 even 50 falls short, and the step is 100.
    const double power = std::pow(10, std::floor(std::log10(rough)));
    for (const double factor : {1, 2, 5}) {
        if (factor * power >= rough)
            return factor * power;
    }
    return 10 * power;
}

// The width of one time's columns together, by the number of times alone.
double groupWidth(const Plot& plot)
{
    QSet<QString> labels;
    for (const Point& point : plot.points)
        labels << point.x;
    // With 40 labels the width is 560 / 40 - 2 = 12; 20 labels would give 26 and are held to 24,
    // and 200 labels get the least, 2.
    return std::clamp(560.0 / std::max<double>(labels.size(), 1) - 2, 2.0, 24.0);
}

} // namespace

QList<double> valueTicks(const AgentChart& chart, const Plot& plot)
{
    double low = 0;
    double high = 0;
    for (const Extent& extent : extents(chart, plot)) {
        low = std::min(low, extent.to);
        high = std::max(high, extent.to);
    }
    // The fallback keeps the first and last ticks apart, since timed() divides by their
    // difference.
    if (low == high || !std::isfinite(2 * (high - low)))
        return {0, 1};
    // Values from -3 to 10 give a rough step of 3.25, rounded up to 5. The indexes run from -1 to
    // 2, so the ticks are -5, 0, 5 and 10.
    const double step = std::max(roundStep((high - low) / wantedSteps), smallestStep);
    QList<double> ticks;
    for (int index = int(std::floor(low / step)); index <= std::ceil(high / step); ++index)
        ticks << index * step;
    return ticks;
}

Timed timed(const AgentChart& chart, const Plot& plot, const QRectF& area)
{
    // The extents point into `plot.points`, which must stay unchanged while they are used.
    const QList<Extent> drawn = extents(chart, plot);
    std::set<QDateTime> dates;
    for (const Extent& extent : drawn)
        dates.insert(*extent.point->date);

    const bool columns = chart.form == AgentChart::Form::columns;
    const double places = standSideBySide(chart, plot) ? plot.series.size() : 1;
    const double width = std::max(groupWidth(plot) / places, 2.0);
    // Half a group or half a date's share, whichever is larger, keeps the outer columns inside.
    // With three dates on a width of 600 the inset is 100, and the centres run from 100 to 500.
    const double inset = columns ? std::max(width * places, area.width() / std::max<double>(dates.size(), 1)) / 2 : 4;
    const auto xOf = [&](const QDateTime& date) {
        // Called only for dates in the set, so it has a first and a last. A single date has no
        // span and goes in the middle.
        const double span = Dates::secondsBetween(*dates.begin(), *dates.rbegin());
        const double fraction = span > 0 ? Dates::secondsBetween(*dates.begin(), date) / span : 0.5;
        return area.left() + inset + fraction * (area.width() - 2 * inset);
    };
    const QList<double> ticks = valueTicks(chart, plot);
    const auto yOf = [&](double value) {
        const double fraction = (value - ticks.first()) / (ticks.last() - ticks.first());
        // Larger values lie higher, hence the subtraction from the bottom; clamping keeps marks
        // inside the area even with the fallback ticks.
        return area.bottom() - std::clamp(fraction, 0.0, 1.0) * area.height();
    };

    Timed layout;
    for (const double value : ticks)
        layout.values.append({value, yOf(value)});
    for (const QDateTime& date : dates)
        layout.times.append({date, xOf(date)});
    std::map<qsizetype, QPolygonF> lines;
    for (const auto& [point, from, to] : drawn) {
        const qsizetype color = colorOf(plot, *point);
        const double x = xOf(*point->date);
        // The group is centred on its time: three columns of width 8 around x = 100 start at 88,
        // 96 and 104.
        const double left = x - width * places / 2 + (places > 1 ? color * width : 0);
        // A negative value puts `to` below `from`, and normalizing turns the rectangle upright.
        if (columns)
            layout.columns << Bar{QRectF(QPointF(left, yOf(to)), QPointF(left + width, yOf(from))).normalized(), color};
        else
            lines[color] << QPointF(x, yOf(to));
    }
    for (const auto& [color, points] : lines)
        layout.lines << Line{points, color};
    return layout;
}

std::optional<std::pair<QDateTime, double>> nearest(const Timed& layout, const Plot& plot, double x)
{
    std::optional<std::pair<QDateTime, double>> best;
    for (const Point& point : plot.points) {
        // Only dates that the layout holds count, matched exactly; with none of them the result is
        // empty.
        const auto time = point.date
            ? std::ranges::find(layout.times, *point.date, &std::pair<QDateTime, double>::first)
            : layout.times.end();
        if (time != layout.times.end() && (!best || std::abs(time->second - x) < std::abs(best->second - x)))
            best = *time;
    }
    return best;
}

QList<Bar> shares(const Plot& plot, const QRectF& area)
{
    double below = 0;
    double whole = 0;
    for (const Point& point : plot.points) {
        below += std::max(-point.y, 0.0);
        whole += std::abs(point.y);
    }
    QList<Bar> bars;
    // Without a finite whole above zero there is nothing to divide by, and no bars are drawn.
    if (whole == 0 || !std::isfinite(whole))
        return bars;
    // Negative parts pile up to the left of zero.
    double leftEnd = area.left() + below / whole * area.width();
    double rightEnd = leftEnd;
    for (const Point& point : plot.points) {
        const double length = std::abs(point.y) / whole * area.width();
        // Parts of 3, -1 and -1 across a width of 100 put zero at 40. The first covers 40 to 100,
        // the second 20 to 40 and the third 0 to 20: a negative part moves its end before using
        // it, a positive one after.
        const double left = point.y < 0 ? leftEnd -= length : std::exchange(rightEnd, rightEnd + length);
        bars << Bar{{left, area.top(), length, area.height()}, bars.size()};
    }
    return bars;
}

QStringList rows(const Plot& plot)
{
    QStringList labels;
    for (const Point& point : plot.points) {
        // Only neighbours are merged: labels a, a, b, a give the rows a, b, a.
        if (labels.isEmpty() || labels.last() != point.x)
            labels << point.x;
    }
    return labels;
}

Bar bar(const Plot& plot, const Point& point, const QRectF& area)
{
    double low = 0;
    double high = 0;
    for (const Point& other : plot.points) {
        low = std::min(low, other.y);
        high = std::max(high, other.y);
    }
    // Zero is always within the range, so all bars of a plot share one baseline. Values of -20 and
    // 80 in a width of 280 leave 200 for 100 units, a scale of 2: the first bar covers 0 to 40 and
    // the second 40 to 200.
    const double scale = high > low ? std::max(area.width() - roomForValue, 0.0) / (high - low) : 0;
    const double left = area.left() + std::min(point.y, 0.0) * scale - low * scale;
    // A value of zero still shows as a bar one unit wide.
    return {{left, area.top(), std::max(std::abs(point.y) * scale, 1.0), area.height()}, colorOf(plot, point)};
}

} // namespace lumvane::PlotLayout
