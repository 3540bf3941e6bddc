/*
 * Turns a plot's values and dates into the strings that its views draw. The functions keep no
 * state and build on each other: `legend` takes its shares from `part`, `readOut` its values from
 * `label`. `times` first settles the zone its dates are shown in, then has `textFor` choose one
 * format for the whole list, so that all labels of an axis look alike.
 */
#include "ui/visuals/PlotText.h"

#include "base/Format.h"
#include "base/Lists.h"

namespace lumvane::PlotText {
namespace {

using DateText = QString (*)(const QDateTime&);

// The fields that tell the dates apart, in the locale's own order.
DateText textFor(const QList<QDateTime>& dates)
{
    const auto all = [&](auto holds) { return std::ranges::all_of(dates, holds); };
    // Compares with the day's own start, not 00:00, as a clock change can skip midnight in some
    // zones.
    if (all([](const QDateTime& date) { return date.time() == date.date().startOfDay().time(); })) {
        // A single date on the first of a month keeps its day.
        if (dates.size() > 1 && all([](const QDateTime& date) { return date.date().day() == 1; }))
            return all([](const QDateTime& date) { return date.date().month() == 1; }) ? Format::year
                                                                                       : Format::monthAndYear;
        return dates.first().daysTo(dates.last()) < 365 ? Format::monthAndDay : Format::day;
    }
    return dates.first().date() == dates.last().date() ? Format::time : Format::monthDayAndTime;
}

} // namespace

QString label(double value, const QString& unit)
{
    const QString number = Format::decimal(value, std::abs(value) < 100 ? 2 : 0);
    // The dollar sign goes between a minus sign and the digits, whatever the locale's own sign.
    if (unit == u"$")
        return value < 0 ? "-$" + number.mid(1) : "$" + number;
    return number + (unit.isEmpty() || unit == u"%" ? "" : " ") + unit;
}

QString part(double value, const AgentChart::Plot& plot)
{
    double total = 0;
    for (const AgentChart::Point& point : plot.points)
        total += point.y;
    // The check also keeps a total of zero from being a divisor.
    return total > 0 ? Format::percent(value / total) : QString();
}

QStringList legend(AgentChart::Form form, const AgentChart::Plot& plot)
{
    if (form != AgentChart::Form::share)
        return plot.series;
    // In a share plot each point is an entry, such as "Rent  " followed by its percentage.
    return Lists::mapped(
        plot.points, [&](const AgentChart::Point& point) -> QString { return point.x + "  " + part(point.y, plot); });
}

QStringList readOut(const AgentChart::Plot& plot, const QString& unit, const QDateTime& time)
{
    QStringList lines;
    for (const AgentChart::Point& point : plot.points) {
        if (point.date != time)
            continue;
        if (lines.isEmpty())
            lines << point.x;
        lines << (plot.series.size() < 2 ? "" : point.series + "  ") + label(point.y, unit);
    }
    return lines;
}

QStringList times(const QList<QDateTime>& dates)
{
    // `textFor` reads the first and last date, so an empty list must stop here.
    if (dates.isEmpty())
        return {};
    // Days that were written as midnight in UTC stay those days in every zone.
    const bool wholeDays =
        std::ranges::all_of(dates, [](const QDateTime& date) { return date.toUTC().time() == QTime(0, 0); });
    const QList<QDateTime> shown = Lists::mapped(dates, [&](const QDateTime& date) {
        // Midnight UTC on 1 March is still 28 February in New York; taking the UTC date and its
        // local start keeps 1 March.
        return wholeDays ? date.toUTC().date().startOfDay() : date.toLocalTime();
    });
    return Lists::mapped(shown, textFor(shown));
}

} // namespace lumvane::PlotText
