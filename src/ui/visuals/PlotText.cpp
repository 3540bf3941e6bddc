#include "ui/visuals/PlotText.h"

#include "base/Format.h"
#include "base/Lists.h"

namespace lumvane::PlotText {
namespace {

QString patternFor(const QList<QDateTime>& dates)
{
    const auto all = [&](auto holds) { return std::ranges::all_of(dates, holds); };
    if (all([](const QDateTime& date) { return date.time() == date.date().startOfDay(date.timeSpec()).time(); })) {
        if (dates.size() > 1 && all([](const QDateTime& date) { return date.date().day() == 1; }))
            return all([](const QDateTime& date) { return date.date().month() == 1; }) ? "yyyy" : "MMM yyyy";
        return dates.first().daysTo(dates.last()) < 365 ? "MMM d" : "MMM d, yyyy";
    }
    const QString time = Format::locale().timeFormat(QLocale::ShortFormat);
    return dates.first().date() == dates.last().date() ? time : "MMM d, " + time;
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
    return total > 0 ? Format::percent(value / total) : QString();
}

QStringList legend(AgentChart::Form form, const AgentChart::Plot& plot)
{
    if (form != AgentChart::Form::share)
        return plot.series;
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
    if (dates.isEmpty())
        return {};
    // Days that were written as midnight in UTC stay those days in every zone.
    const bool wholeDays =
        std::ranges::all_of(dates, [](const QDateTime& date) { return date.toUTC().time() == QTime(0, 0); });
    const QList<QDateTime> shown =
        Lists::mapped(dates, [&](const QDateTime& date) { return wholeDays ? date.toUTC() : date.toLocalTime(); });
    const QString pattern = patternFor(shown);
    return Lists::mapped(shown, [&](const QDateTime& date) { return Format::locale().toString(date, pattern); });
}

} // namespace lumvane::PlotText
