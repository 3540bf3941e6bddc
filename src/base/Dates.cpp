/*
 * Converts between UTC date-times, seconds or milliseconds since 1970, and ISO text. Numbers are
 * forced into a valid range, whereas text that doesn't fit is refused with an empty result.
 */
#include "base/Dates.h"

#include "base/Regex.h"

#include <algorithm>
#include <cmath>

namespace lumvane::Dates {

QDateTime now()
{
    return QDateTime::currentDateTimeUtc();
}

QDateTime fromSeconds(double seconds)
{
    return fromMilliseconds(seconds * 1000);
}

QDateTime fromMilliseconds(double milliseconds)
{
    constexpr double earliest = -62'135'596'800'000;
    constexpr double latest = 253'402'300'799'000;
    // NaN has to be caught first, as clamping would let it through and rounding it has no defined
    // result. It becomes the start of 1970.
    const double bounded = std::isnan(milliseconds) ? 0 : std::clamp(milliseconds, earliest, latest);
    return QDateTime::fromMSecsSinceEpoch(std::llround(bounded), Qt::UTC);
}

double seconds(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch()) / 1000;
}

double secondsBetween(const QDateTime& from, const QDateTime& to)
{
    return double(from.msecsTo(to)) / 1000;
}

std::optional<QDateTime> parseISO(const QString& text, Zones zones)
{
    static const QString dateAndTime(
        R"(\A([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(?:\.([0-9]+))?)");
    static const Regex anyOffset(dateAndTime + R"((?:Z|([+-])([01][0-9]|2[0-3])(?::?([0-5][0-9]))?)\z)");
    static const Regex internet(dateAndTime + R"((?:Z|([+-])([01][0-9]|2[0-3]):([0-5][0-9]))\z)");
    const auto found = (zones == Zones::internet ? internet : anyOffset).match(text);
    if (!found.hasMatch())
        return std::nullopt;
    const auto field = [&](int group) { return found.capturedView(group).toInt(); };
    const QDate date(field(1), field(2), field(3));
    // The fraction is padded or cut to three digits: "5" gives 500 ms, "1239" gives 123, and none
    // at all gives 0.
    const QTime time(field(4), field(5), field(6), found.captured(7).leftJustified(3, u'0', true).toInt());
    // The pattern checks only digits, so a date such as 2025-02-30 or an hour of 25 is refused
    // here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // Groups that took no part read as 0, so "Z" and a missing minute part need no case of their
    // own.
    const int offset = field(9) * 3600 + field(10) * 60;
    // The offset is taken off to reach UTC: 12:00:00+02:00 becomes 10:00:00, and 12:00:00-05:30
    // becomes 17:30:00.
    return QDateTime(date, time, Qt::UTC).addSecs(found.capturedView(8) == u"-" ? offset : -offset);
}

QString iso(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODate);
}

QString isoWithMilliseconds(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace lumvane::Dates
