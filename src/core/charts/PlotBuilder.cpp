/*
 * Turns rows of text cells into a chart's plots. read() first settles what each column is for and
 * which form fits, then merges the cells into samples, orders them, spreads them over plots and
 * cuts what exceeds the limits, counting it in chart.left. The form has to be known before the
 * samples are collected, because it decides how repeated points merge and whether a point needs a
 * date. Samples carry the position of their value column, which later selects their plot.
 */
#include "core/charts/PlotBuilder.h"

#include "base/Json.h"
#include "base/JsonLists.h"
#include "base/Lists.h"
#include "base/Strings.h"

#include <cmath>
#include <map>
#include <numeric>

namespace lumvane::PlotBuilder {
namespace {

using ChartData::Row;
using ChartData::Rows;
using Form = AgentChart::Form;

constexpr double sharedPlotRatio = 10;
constexpr qint64 mostShares = 8;
constexpr qint64 usualBars = 24;
constexpr qint64 mostBars = 40;
constexpr qsizetype mostSeries = 8;
constexpr qsizetype mostPlots = 40;

// What the columns are for.
struct Roles {
    QString x;
    // Never empty, and holds neither x nor a series column; columnRoles() sees to that.
    QStringList values;
    QStringList series;
    bool dateAxis = false;
};

// A point, with the position of its column among the value columns.
struct Sample {
    AgentChart::Point point;
    qsizetype column = 0;
};

// Both start true and are cleared by the first filled cell that reads otherwise; nothing sets them
// again.
struct Kind {
    bool dates = true;
    bool numbers = true;
};

// What all the filled cells of each of the first row's columns read as.
QMap<QString, Kind> columnKinds(const Rows& rows)
{
    QMap<QString, Kind> kinds;
    for (const QString& column : rows.first().keys())
        kinds.insert(column, {});
    for (const Row& row : rows) {
        for (const auto& [column, cell] : row.asKeyValueRange()) {
            const auto kind = kinds.find(column);
            // Empty cells say nothing about a column, and columns that the first row lacks are
            // left out.
            if (kind == kinds.end() || cell.isEmpty())
                continue;
            kind->dates = kind->dates && ChartData::date(cell);
            kind->numbers = kind->numbers && ChartData::number(cell);
        }
    }
    return kinds;
}

std::optional<Roles> columnRoles(const Rows& rows, const QJsonObject& input)
{
    const auto kinds = columnKinds(rows);
    const QStringList columns = Lists::sorted(kinds.keys(), Strings::plainlyBefore);
    const QStringList series = JsonLists::strings(input["by"]).value_or(QStringList());
    const auto isDate = [&](const QString& column) { return kinds[column].dates; };
    // A column of timestamps such as 1700000000 reads as both kinds. Date wins, which keeps it
    // from being drawn as a value.
    const auto isNumber = [&](const QString& column) { return !isDate(column) && kinds[column].numbers; };

    auto x = Json::string(input["x"]);
    if (!x)
        x = Lists::first(columns, isDate);
    // Without a date column, the first column that is neither a number nor a series names the
    // categories.
    if (!x)
        x = Lists::first(columns, [&](const QString& column) { return !isNumber(column) && !series.contains(column); });
    // A column named by the input may not exist. It must be refused here, since looking it up in
    // kinds would give a default Kind, which claims to be a date.
    if (!x || !kinds.contains(*x))
        return std::nullopt;

    // Columns the input names are taken even if not all their cells are numbers; collect() passes
    // over cells that don't read.
    QStringList values = JsonLists::strings(input["y"]).value_or(Lists::filtered(columns, isNumber));
    values.removeDuplicates();
    values.removeIf([&](const QString& column) { return column == *x || series.contains(column); });
    if (values.isEmpty())
        return std::nullopt;
    return Roles{*x, values, series, isDate(*x)};
}

// Lines and columns need a date axis; without one, anything but a share becomes bars. On a date
// axis a line is the default.
Form formFor(const QString& wanted, bool dateAxis)
{
    if (wanted == "share")
        return Form::share;
    if (wanted == "bars" || !dateAxis)
        return Form::bars;
    return wanted == "columns" ? Form::columns : Form::line;
}

QString seriesName(const Row& row, const Roles& roles, const QString& valueColumn)
{
    static const QString separator = " · ";
    QStringList parts;
    for (const QString& column : roles.series) {
        if (row.contains(column))
            parts.append(row[column]);
    }
    const QString name = parts.join(separator);
    if (name.isEmpty())
        return valueColumn;
    // With region "EU" and the value columns cost and sales, the names are "EU · cost" and "EU ·
    // sales". With a single value column, "EU" is enough.
    return roles.values.size() > 1 ? QString(name + separator + valueColumn) : name;
}

// Expects at least one number, as max, min and last() need it; collect() makes a list only when it
// has a number to add. Without a `combine`, 2 and then 4 give 6 in a share and 4, the last, in
// other forms.
double merged(const QList<double>& numbers, const QString& combine, Form form)
{
    const double sum = std::accumulate(numbers.begin(), numbers.end(), 0.0);
    if (combine == "mean")
        return sum / double(numbers.size());
    if (combine == "max")
        return std::ranges::max(numbers);
    if (combine == "min")
        return std::ranges::min(numbers);
    return combine == "sum" || form == Form::share ? sum : numbers.last();
}

// A row's numbers by the position of their value column.
std::map<qsizetype, double> numbersOf(const Row& row, const QHash<QString, qsizetype>& positions)
{
    // Sorted by position, so that collect() meets the columns in the order of Roles::values, not
    // in the alphabetical order of the row's map.
    std::map<qsizetype, double> numbers;
    for (const auto& [column, cell] : row.asKeyValueRange()) {
        if (const auto number = positions.contains(column) ? ChartData::number(cell) : std::nullopt)
            numbers.emplace(positions[column], *number);
    }
    return numbers;
}

QHash<QString, qsizetype> positionsOf(const QStringList& names)
{
    QHash<QString, qsizetype> positions;
    for (qsizetype index = 0; index < names.size(); ++index)
        positions.insert(names[index], index);
    return positions;
}

QList<Sample> collect(const Rows& rows, const Roles& roles, const QString& combine, Form form)
{
    using Key = std::tuple<QString, QString, qsizetype>; // x, series, value column
    // Remembers the order in which keys first appear, which the sorted map below loses.
    QList<Key> keys;
    std::map<Key, QList<double>> collected;
    const auto positions = positionsOf(roles.values);
    for (const Row& row : rows) {
        if (!row.contains(roles.x))
            continue;
        for (const auto& [column, number] : numbersOf(row, positions)) {
            const Key key{row[roles.x], seriesName(row, roles, roles.values[column]), column};
            auto& numbers = collected[key];
            // Only a key not seen before has an empty list.
            if (numbers.isEmpty())
                keys.append(key);
            numbers.append(number);
        }
    }

    QList<Sample> samples;
    const bool needsDate = form == Form::line || form == Form::columns;
    for (const Key& key : std::as_const(keys)) {
        const auto& [x, series, column] = key;
        const auto date = roles.dateAxis ? ChartData::date(x) : std::nullopt;
        const double y = merged(collected[key], combine, form);
        // A sum of finite numbers can still overflow to infinity. The date forms drop undated
        // points here because read() sorts them by a date it doesn't check.
        if (std::isfinite(y) && (date || !needsDate))
            samples.append({{x, date, y, series}, column});
    }
    return samples;
}

// Tells whether the value columns can share one scale. Peaks of 5 and 50 can, as 50 is no more
// than 10 times 5; with 5 and 51 each column gets its own plot. Columns without a positive value
// have no say.
bool shareOnePlot(const QList<Sample>& samples)
{
    QHash<qsizetype, double> peaks;
    for (const Sample& sample : samples) {
        if (sample.point.y > 0)
            peaks[sample.column] = std::max(peaks.value(sample.column), sample.point.y);
    }
    const auto [lowest, highest] = std::minmax_element(peaks.cbegin(), peaks.cend());
    // The test for empty must come first: without peaks both iterators are the end and can't be
    // read.
    return peaks.isEmpty() || *highest <= sharedPlotRatio * *lowest;
}

// Without a usable `top` the limit is 8 shares or 24 bars. A larger wish is capped: 100 gives 8
// shares or 40 bars.
qint64 categoryLimit(Form form, const QJsonValue& wanted)
{
    const bool share = form == Form::share;
    const qint64 top = Json::integer(wanted).value_or(-1);
    if (top < 0)
        return share ? mostShares : usualBars;
    return std::min(top, share ? mostShares : mostBars);
}

// Keeps the `limit` largest categories, largest first, and gives the number of the others.
qint64 orderByCategory(QList<Sample>& samples, qint64 limit)
{
    // Sizes add up without their signs, over all series, so a category with 5 and -5 counts as 10.
    // With totals A 3, B 9, C 5 and a limit of 2, B and C stay and 1 is returned.
    QMap<QString, double> totals;
    for (const Sample& sample : std::as_const(samples))
        totals[sample.point.x] += std::abs(sample.point.y);
    const auto larger = [&](const QString& left, const QString& right) {
        // Equal totals are ordered by name, so that the same data always gives the same order.
        return totals[left] != totals[right] ? totals[left] > totals[right] : Strings::plainlyBefore(left, right);
    };
    const auto places = positionsOf(Lists::sorted(totals.keys(), larger).mid(0, limit));
    samples.removeIf([&](const Sample& sample) { return !places.contains(sample.point.x); });
    // Stable, so the samples within a category keep the order in which they were collected.
    std::ranges::stable_sort(samples, {}, [&](const Sample& sample) { return places[sample.point.x]; });
    return totals.size() - places.size();
}

// Names the plot's series, keeps those with the highest peaks, and gives the number of the others.
qint64 limitSeries(AgentChart::Plot& plot)
{
    QHash<QString, double> peaks;
    for (const auto& point : std::as_const(plot.points)) {
        if (!peaks.contains(point.series))
            plot.series.append(point.series);
        // The first value of a series is its own starting peak. Starting from 0 would rank a
        // series of -5 and -2 at 0 instead of -2.
        peaks[point.series] = std::max(peaks.value(point.series, point.y), point.y);
    }
    const auto higher = [&](const QString& left, const QString& right) { return peaks[left] > peaks[right]; };
    // Serves only to test membership: the plot's series stay in the order of their first point,
    // not by peak.
    const QStringList kept = Lists::sorted(plot.series, higher).mid(0, mostSeries);
    plot.points.removeIf([&](const auto& point) { return !kept.contains(point.series); });
    return plot.series.removeIf([&](const QString& name) { return !kept.contains(name); });
}

} // namespace

bool read(AgentChart& chart, const Rows& rows, const QJsonObject& input)
{
    const auto roles = rows.isEmpty() ? std::nullopt : columnRoles(rows, input);
    if (!roles)
        return false;
    chart.form = formFor(input["form"].toString(), roles->dateAxis);
    auto samples = collect(rows, *roles, input["combine"].toString(), chart.form);
    if (samples.isEmpty())
        return false;

    // Judged before any category is cut, so the values of categories left out count too.
    const bool shared = shareOnePlot(samples);
    if (chart.form == Form::bars || chart.form == Form::share)
        chart.left = orderByCategory(samples, categoryLimit(chart.form, input["top"]));
    else
        std::ranges::stable_sort(samples, {},
                                 [](const Sample& sample) { return sample.point.date->toMSecsSinceEpoch(); });

    // Without sharing, there is one plot for each value column in the same order, which makes
    // sample.column a valid index below.
    chart.plots = Lists::mapped(shared ? QStringList{QString()} : roles->values,
                                [](const QString& name) { return AgentChart::Plot{name, {}, {}}; });
    for (const Sample& sample : std::as_const(samples))
        chart.plots[shared ? 0 : sample.column].points.append(sample.point);
    // The limit holds for each plot by itself, and what it cuts adds to the categories already
    // counted.
    for (auto& plot : chart.plots)
        chart.left += limitSeries(plot);
    // Each plot becomes a widget, and a table may have thousands of columns.
    while (chart.plots.size() > mostPlots)
        chart.left += chart.plots.takeLast().series.size();
    return true;
}

} // namespace lumvane::PlotBuilder
