/*
 * Turns dates, spans and burn rates into short texts. The constants are in seconds, and a burn
 * rate counts percent per second. burn gets its dates from time, so they are rounded to five
 * minutes as well, while countdown rounds down.
 */
#include "ui/setup/UsageWords.h"

#include "base/Format.h"

#include <cmath>

namespace lumvane::UsageWords {
namespace {

constexpr qint64 minute = 60;
constexpr qint64 hour = 60 * minute;
constexpr qint64 day = 24 * hour;
constexpr qint64 timeStep = 5 * minute;

QString inTwoUnits(qint64 large, QChar largeUnit, qint64 small, QChar smallUnit)
{
    const QString first = QString::number(large) + largeUnit;
    return small > 0 ? first + u' ' + QString::number(small) + smallUnit : first;
}

} // namespace

QString time(const QDateTime& date)
{
    // Counts five-minute steps from the epoch, and half a step goes up: 3:32:29 becomes 3:30, and
    // 3:32:30 becomes 3:35.
    const qint64 steps = std::llround(double(date.toMSecsSinceEpoch()) / 1000 / timeStep);
    const QDateTime rounded = QDateTime::fromSecsSinceEpoch(steps * timeStep);
    return Format::weekdayAndDay(rounded) + " at " + Format::time(rounded);
}

QString countdown(const QDateTime& to, const QDateTime& from)
{
    // 190,800 seconds are 2 days and 18,000 seconds, so "2d 5h"; exactly two days give just "2d".
    // A date already past gives a negative number, which fails both tests and ends as "1m".
    const qint64 seconds = from.secsTo(to);
    if (seconds >= day)
        return inTwoUnits(seconds / day, u'd', seconds % day / hour, u'h');
    if (seconds >= hour)
        return inTwoUnits(seconds / hour, u'h', seconds % hour / minute, u'm');
    return QString::number(std::max<qint64>(seconds / minute, 1)) + u'm';
}

std::optional<QString> burn(const std::optional<BurnRate>& burn, const UsageLimit& limit)
{
    // Tested first, so a full limit is reported even without a burn rate or a window.
    if (limit.percent >= 100)
        return "Used up until it resets";
    if (!burn || !limit.window)
        return std::nullopt;
    if (burn->rate == 0)
        return "Not used since " + time(burn->since);

    // A seven-day window is told by the day, a five-hour one by the hour: there a rate of 0.0008
    // gives 0.0008 × 3600 = 2.88, so "About 3% an hour".
    const bool daily = *limit.window > 2 * day;
    const qint64 percent = std::llround(burn->rate * double(daily ? day : hour));
    return (percent >= 1 ? "About " + QString::number(percent) : "Under 1") + (daily ? "% a day" : "% an hour")
        + (burn->runsOut ? ", runs out " + time(*burn->runsOut) : ", lasts until it resets");
}

} // namespace lumvane::UsageWords
