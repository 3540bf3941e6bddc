#pragma once

#include <QDateTime>

#include <functional>
#include <optional>

namespace lumvane {

// What time it is; a parameter wherever tests need to say.
using Clock = std::function<QDateTime()>;

// Points in time. They are held in UTC, which Qt compares without asking the time-zone database.
namespace Dates {

inline constexpr double secondsTo2001 = 978'307'200;

QDateTime now();

// Since 1970, to the millisecond. Values beyond the years 1 to 9999 are clamped.
QDateTime fromSeconds(double seconds);
QDateTime fromMilliseconds(double milliseconds);
double seconds(const QDateTime& date);
double secondsBetween(const QDateTime& from, const QDateTime& to);

// An internet date-time: the zone is required, and a fraction is cut to milliseconds.
std::optional<QDateTime> parseISO(const QString& text);
QString iso(const QDateTime& date); // "2026-01-02T03:04:05Z"
QString isoWithMilliseconds(const QDateTime& date);

} // namespace Dates
} // namespace lumvane
