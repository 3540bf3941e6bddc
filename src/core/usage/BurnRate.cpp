/*
 * Measures how fast a limit is used by comparing its present reading with one earlier baseline.
 * The history is first cut down to the limit's own window, a baseline is picked from what remains,
 * and the growth over the time between them gives the rate. The result depends on the arguments
 * alone, as no state is kept between calls.
 */
#include "core/usage/BurnRate.h"

#include "base/Dates.h"
#include "base/Lists.h"

namespace lumvane {
namespace {

constexpr qint64 daySeconds = 86'400;
constexpr double longWindow = 2 * daySeconds;
constexpr double resetTolerance = 600; // tools report one reset at slightly different times
// For a five-hour window this is about 21 minutes, for a week 12 hours.
constexpr double leastShareOfWindow = 14; // a fourteenth

// One point is put down to rounding.
bool dropped(qint64 from, qint64 to)
{
    return double(from) - double(to) > 1;
}

// The earlier readings of the limit's own window, since its start or since the last drop.
QList<UsageReading> seriesOf(const UsageLimit& limit, const QDateTime& start, const QList<UsageReading>& history)
{
    const auto earlier = [](const UsageReading& left, const UsageReading& right) { return left.at < right.at; };
    // The made-up zero reading at the window's start goes when a drop clears the series. As an
    // append follows each clear, the series is never empty, which first() and last() rely on.
    QList<UsageReading> series{{0, start, limit.resets}};
    for (const UsageReading& reading : Lists::sorted(history, earlier)) {
        if (reading.at <= start || reading.at >= limit.at || !reading.resets
            || std::abs(Dates::secondsBetween(*reading.resets, *limit.resets)) >= resetTolerance)
            continue;
        if (dropped(series.last().percent, reading.percent))
            series.clear();
        series.append(reading);
    }
    return series;
}

} // namespace

std::optional<BurnRate> BurnRate::measure(const UsageLimit& limit, const QList<UsageReading>& history)
{
    if (!limit.resets || !limit.window || *limit.resets <= limit.at || limit.percent >= 100)
        return std::nullopt;
    const QDateTime start = Dates::fromSeconds(Dates::seconds(*limit.resets) - *limit.window);
    const QList<UsageReading> series = seriesOf(limit, start, history);
    // A drop to the limit's present percent means that the usage started over after the last
    // stored reading, so nothing is left to compare with.
    if (start >= limit.at || dropped(series.last().percent, limit.percent))
        return std::nullopt;

    const QDateTime cutOff = *limit.window > longWindow ? limit.at.addSecs(-daySeconds) : start;
    // The latest reading at or before the cut-off wins. If a drop left only later ones, the first
    // of them stands.
    UsageReading baseline = series.first();
    for (const UsageReading& reading : series) {
        if (reading.at <= cutOff)
            baseline = reading;
    }
    const double elapsed = Dates::secondsBetween(baseline.at, limit.at);
    if (elapsed < *limit.window / leastShareOfWindow)
        return std::nullopt;

    const double used = std::max(double(limit.percent) - double(baseline.percent), 0.0);
    BurnRate burn{used / elapsed, baseline.at, std::nullopt};
    if (used > 0) {
        // At 40 percent, up from 20 an hour ago, the remaining 60 points last 60 * 3600 / 20 =
        // 10,800 seconds, or three hours.
        const double lasts = (100 - double(limit.percent)) * elapsed / used;
        if (lasts < Dates::secondsBetween(limit.at, *limit.resets))
            burn.runsOut = limit.at.addMSecs(qint64(lasts * 1000));
    }
    return burn;
}

} // namespace lumvane
