#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Numbers, sizes and times as the user reads them.
namespace lumvane::Format {

// The user's locale; American English in place of the C locale, which groups no digits and shows seconds.
QLocale locale();

QString decimal(double value, int mostDecimals); // "1,234.5": no trailing zeros
QString percent(double fraction); // "25%", and "25 %" or "%25" where the locale puts the sign so
QString fixed(double value, int decimals); // "1234.50", in any locale
QString personTemperature(double celsius); // "98°F", "37 °C": whole degrees, in the scale the locale uses for people

QString plural(qint64 count, const QString& one, const QString& many = {}); // "1 agent", "2 agents"

QString fileSize(qint64 bytes); // by thousands: "12 KB", "3.4 MB", "1.25 GB"
QString memorySize(qint64 bytes); // the same by 1,024s

QString time(const QDateTime& date); // "3:04 PM"
QString day(const QDateTime& date); // "Jan 2, 2026", in the locale's order
QString dayAndTime(const QDateTime& date); // "Jan 2, 2026 at 3:04 PM", "2. Jan. 2026 um 15:04"
QString monthDayAndTime(const QDateTime& date); // "Jan 2, 3:04 PM", in the locale's order
QString weekdayAndDay(const QDateTime& date); // "Fri, Jan 2", "Fr., 2. Jan."
QString monthAndDay(const QDateTime& date); // "Jan 2", "2. Jan."
QString monthAndYear(const QDateTime& date); // "Jan 2026", "Jan. 2026"
QString year(const QDateTime& date); // "2026", "2026年"

QString elapsed(double seconds); // "0:59", "62:05"

enum class Relative {
    numeric, // "1 day ago", "in 5 minutes"
    named, // also "now", "yesterday", "last week"
};
QString relative(const QDateTime& date, const QDateTime& now, Relative style = Relative::numeric);

} // namespace lumvane::Format
