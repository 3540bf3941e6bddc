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

// An internet date-time: the zone is required, and a fraction is cut to milliseconds. Other programs also write an
// offset without its colon ("+0200") or of hours alone ("+02"), which only `Zones::internet` refuses.
enum class Zones { anyOffset, internet };
std::optional<QDateTime> parseISO(const QString& text, Zones zones = Zones::anyOffset);
QString iso(const QDateTime& date); // "2026-01-02T03:04:05Z"
QString isoWithMilliseconds(const QDateTime& date);

} // namespace Dates
} // namespace lumvane
