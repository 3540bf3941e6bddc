/*
 * Turns numbers, sizes, temperatures and dates into text to show. Percentages, temperatures and
 * dates go to ICU through icuText(), which gives an empty string on failure, and the public
 * functions then fall back on Qt's locale or on plain English. ICU's formats are kept per thread
 * in Kept and made anew when the locale changes, so they need no lock. locale() decides the
 * language for both ICU and Qt, so that the two agree within one text.
 */
#include "base/Format.h"

#include <unicode/udat.h>
#include <unicode/udatpg.h>
#include <unicode/unum.h>
#include <unicode/unumberformatter.h>
#include <unicode/ureldatefmt.h>

#include <array>
#include <charconv>
#include <cmath>
#include <memory>

namespace lumvane::Format {
namespace {

// Divides by `step` until the value fits its unit, and leaves trailing zeros to decimal(). Below
// one step the count stays in bytes, so 999 gives "999 bytes", while zero is shown as "0 KB".
QString size(qint64 bytes, double step)
{
    struct Unit {
        const char* name;
        int decimals;
    };
    static constexpr std::array<Unit, 5> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}}};

    if (bytes == 0)
        return "0 KB";
    if (std::abs(double(bytes)) < step)
        return plural(bytes, "byte");
    double value = double(bytes) / step;
    auto unit = units.begin();
    // Half of the last shown decimal is added so that rounding can't print a full step: with a
    // step of 1000, 999'600 bytes are 999.6 KB, 999.6 + 0.5 reaches 1000, and the result is "1
    // MB", not "1000 KB". The loop stops at the last unit, so a value in PB may exceed the step.
    for (; unit + 1 != units.end() && std::abs(value) + 0.5 / std::pow(10, unit->decimals) >= step; ++unit)
        value /= step;
    return decimal(value, unit->decimals) + u' ' + unit->name;
}

struct TimeUnit {
    qint64 seconds;
    URelativeDateTimeUnit icu;
    const char* name;
    const char* previous;
    const char* next;
};

constexpr qint64 oneDay = 86'400;
// Must run from longest to shortest, since relative() takes the first unit that fits. Months and
// years are fixed lengths: 364 days are 364 / 30 = 12 months, and 365 are one year.
constexpr std::array<TimeUnit, 7> timeUnits{{
    {365 * oneDay, UDAT_REL_UNIT_YEAR, "year", "last year", "next year"},
    {30 * oneDay, UDAT_REL_UNIT_MONTH, "month", "last month", "next month"},
    {7 * oneDay, UDAT_REL_UNIT_WEEK, "week", "last week", "next week"},
    {oneDay, UDAT_REL_UNIT_DAY, "day", "yesterday", "tomorrow"},
    {3600, UDAT_REL_UNIT_HOUR, "hour", nullptr, nullptr},
    {60, UDAT_REL_UNIT_MINUTE, "minute", nullptr, nullptr},
    {1, UDAT_REL_UNIT_SECOND, "second", nullptr, nullptr},
}};

// What ICU writes into a buffer, as text. Empty when it fails.
template <class Write>
QString icuText(Write write)
{
    std::array<UChar, 256> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = write(buffer.data(), int32_t(buffer.size()), &status);
    // Text too long for the buffer sets a failing status and so gives nothing. A callback that has
    // no format returns 0 and ends up with the same empty text, which the callers test for.
    if (U_FAILURE(status) || length > int32_t(buffer.size()))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), length);
}

QByteArray icuLocale()
{
    return locale().name().toLatin1();
}

// ICU's formats cost more to make than to use, so each thread keeps the last one it made, for its locale.
template <class Format, void (*close)(Format*)>
struct Kept {
    QByteArray locale;
    std::unique_ptr<Format, decltype(close)> format{nullptr, close};

    template <class Make>
    Format* of(Make make)
    {
        const QByteArray wanted = icuLocale();
        // After a failed make the format is null, so the next call tries again even in the same
        // locale. The pointer returned belongs to this object and lasts until a call finds another
        // locale.
        if (!format || locale != wanted) {
            UErrorCode status = U_ZERO_ERROR;
            format.reset(make(wanted.constData(), &status));
            if (U_FAILURE(status))
                format.reset();
            locale = wanted;
        }
        return format.get();
    }
};

UNumberFormat* percentFormat()
{
    thread_local Kept<UNumberFormat, unum_close> kept;
    return kept.of([](const char* locale, UErrorCode* status) {
        UNumberFormat* format = unum_open(UNUM_PERCENT, nullptr, 0, locale, nullptr, status);
        if (U_SUCCESS(*status))
            unum_setAttribute(format, UNUM_MAX_FRACTION_DIGITS, 0);
        return format;
    });
}

// Whole degrees Celsius, written in the scale and with the symbol that the locale's region uses for a person.
UNumberFormatter* personTemperatureFormat()
{
    thread_local Kept<UNumberFormatter, unumf_close> kept;
    return kept.of([](const char* locale, UErrorCode* status) {
        return unumf_openForSkeletonAndLocale(
            u"measure-unit/temperature-celsius usage/person unit-width-short precision-integer", -1, locale, status);
    });
}

// The locale's best pattern for the fields of a skeleton, such as "yMMMd".
UDateFormat* skeletonFormat(const char* locale, std::u16string_view skeleton, UErrorCode* status)
{
    const std::unique_ptr<UDateTimePatternGenerator, decltype(&udatpg_close)> patterns(udatpg_open(locale, status),
                                                                                       udatpg_close);
    const QString pattern =
        U_FAILURE(*status) ? QString() : icuText([&](UChar* buffer, int32_t size, UErrorCode* error) {
            return udatpg_getBestPattern(patterns.get(), skeleton.data(), int32_t(skeleton.size()), buffer, size,
                                         error);
        });
    if (pattern.isEmpty())
        return nullptr;
    return udat_open(UDAT_PATTERN, UDAT_PATTERN, locale, nullptr, 0, reinterpret_cast<const UChar*>(pattern.utf16()),
                     int32_t(pattern.size()), status);
}

// The abbreviated month, the day, the locale's own hours and the minutes.
UDateFormat* monthDayAndTimeFormat()
{
    thread_local Kept<UDateFormat, udat_close> kept;
    return kept.of([](const char* locale, UErrorCode* status) { return skeletonFormat(locale, u"MMMdjmm", status); });
}

// The abbreviated weekday, the abbreviated month and the day.
UDateFormat* weekdayFormat()
{
    thread_local Kept<UDateFormat, udat_close> kept;
    return kept.of([](const char* locale, UErrorCode* status) { return skeletonFormat(locale, u"MMMEd", status); });
}

// The abbreviated month, the day and the year.
UDateFormat* dayFormat()
{
    thread_local Kept<UDateFormat, udat_close> kept;
    return kept.of([](const char* locale, UErrorCode* status) { return skeletonFormat(locale, u"yMMMd", status); });
}

// Relative times in the locale's words, with the units written out.
URelativeDateTimeFormatter* relativeFormat()
{
    thread_local Kept<URelativeDateTimeFormatter, ureldatefmt_close> kept;
    return kept.of([](const char* locale, UErrorCode* status) {
        return ureldatefmt_open(locale, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, status);
    });
}

QString formatted(UDateFormat* format, const QDateTime& date)
{
    return icuText([&](UChar* buffer, int32_t size, UErrorCode* error) {
        return format ? udat_format(format, UDate(date.toMSecsSinceEpoch()), buffer, size, nullptr, error) : 0;
    });
}

// The date in the locale's best pattern for the fields of a skeleton, made once for each `kept`.
QString inSkeleton(Kept<UDateFormat, udat_close>& kept, std::u16string_view skeleton, const QDateTime& date)
{
    // Kept compares the locale alone, not the skeleton, so each `kept` must stay with one
    // skeleton: sharing it between two would bring back the first one's format for the second.
    return formatted(
        kept.of([&](const char* locale, UErrorCode* status) { return skeletonFormat(locale, skeleton, status); }),
        date);
}

QString patternOf(UDateFormatStyle time, UDateFormatStyle date, const char* locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UDateFormat, decltype(&udat_close)> format(
        udat_open(time, date, locale, nullptr, 0, nullptr, 0, &status), udat_close);
    if (U_FAILURE(status))
        return {};
    return icuText([&](UChar* buffer, int32_t size, UErrorCode* error) {
        return udat_toPattern(format.get(), false, buffer, size, error);
    });
}

// What the locale puts between a date and a time ("{1} at {0}" in English, "{1} um {0}" in German), with the date
// as {1} and the time as {0}; the long form's, since the medium one is often a bare comma.
QString dateTimeGlue()
{
    thread_local QByteArray locale;
    thread_local QString glue;
    if (locale == icuLocale() && !glue.isEmpty())
        return glue;
    locale = icuLocale();
    // The glue is what remains of the combined pattern once the date's and the time's own patterns
    // are cut from its ends: "MMMM d, y 'at' h:mm a", for instance, less "MMMM d, y" and "h:mm a"
    // leaves " 'at' ".
    const QString both = patternOf(UDAT_SHORT, UDAT_LONG, locale);
    const QString date = patternOf(UDAT_NONE, UDAT_LONG, locale);
    const QString time = patternOf(UDAT_SHORT, UDAT_NONE, locale);
    // Patterns quote literal text, and a doubled quote is an apostrophe. Doubled ones are parked
    // as \x01 while the single ones are dropped, so 'o''clock' becomes o'clock.
    const auto literal = [](QString text) { return text.replace("''", "\x01").remove(u'\'').replace("\x01", "'"); };
    // Stays in force when a pattern is missing or the parts don't sit at the two ends. Being
    // non-empty, it is also kept for this locale rather than worked out again.
    glue = "{1}, {0}";
    if (!date.isEmpty() && !time.isEmpty() && both.startsWith(date) && both.endsWith(time))
        glue = "{1}" + literal(both.sliced(date.size()).chopped(time.size())) + "{0}";
    else if (!date.isEmpty() && !time.isEmpty() && both.startsWith(time) && both.endsWith(date))
        glue = "{0}" + literal(both.sliced(time.size()).chopped(date.size())) + "{1}";
    return glue;
}

} // namespace

QLocale locale()
{
    const QLocale current;
    // Qt's C locale names no user's language, so American English stands in for it, in the Qt
    // calls and, through icuLocale(), in ICU's.
    return current.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : current;
}

QString decimal(double value, int mostDecimals)
{
    const QLocale user = locale();
    QString text = user.toString(value, 'f', mostDecimals);
    // Without a decimal point the zeros count: trimming "100" would leave "1". With one, "2.50"
    // becomes "2.5", and "3.00" loses its zeros and then the bare point.
    if (!text.contains(user.decimalPoint()))
        return text;
    while (text.endsWith(user.zeroDigit()))
        text.chop(user.zeroDigit().size());
    return text.endsWith(user.decimalPoint()) ? text.chopped(user.decimalPoint().size()) : text;
}

QString percent(double fraction)
{
    const QString text = icuText([&](UChar* buffer, int32_t size, UErrorCode* error) {
        UNumberFormat* format = percentFormat();
        return format ? unum_formatDouble(format, fraction, buffer, size, nullptr, error) : 0;
    });
    return text.isEmpty() ? decimal(fraction * 100, 0) + locale().percent() : text;
}

// As printf writes it in the C locale: a tie of the binary value goes to the even digit, where Qt would round it up.
QString fixed(double value, int decimals)
{
    // A double has up to 309 digits before the point, so with sign and point up to 89 decimals fit
    // whatever the value; beyond that to_chars may report an error and Qt takes over. A tie shows
    // in 0.125 with two decimals, which gives "0.12".
    std::array<char, 400> text{};
    const auto written = std::to_chars(text.begin(), text.end(), value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc())
        return QString::number(value, 'f', decimals);
    return QString::fromLatin1(text.data(), written.ptr - text.data());
}

QString personTemperature(double celsius)
{
    const QString text = icuText([&](UChar* buffer, int32_t size, UErrorCode* error) {
        UNumberFormatter* format = personTemperatureFormat();
        const std::unique_ptr<UFormattedNumber, decltype(&unumf_closeResult)> result(unumf_openResult(error),
                                                                                     unumf_closeResult);
        if (!format || U_FAILURE(*error))
            return 0;
        unumf_formatDouble(format, celsius, result.get(), error);
        return unumf_resultToString(result.get(), buffer, size, error);
    });
    if (!text.isEmpty())
        return text;
    // Without ICU's text, the American measurement system alone selects Fahrenheit: 20 becomes 20
    // * 9 / 5 + 32 = 68.
    const bool fahrenheit = locale().measurementSystem() == QLocale::ImperialUSSystem;
    return locale().toString(std::round(fahrenheit ? celsius * 9 / 5 + 32 : celsius), 'f', 0)
        + (fahrenheit ? "°F" : "°C");
}

QString plural(qint64 count, const QString& one, const QString& many)
{
    // Just 1 takes the singular: 0 and -1 give "0 bytes" and "-1 bytes". Irregular plurals have to
    // be passed as `many`.
    const QString several = many.isEmpty() ? one + u's' : many;
    return QString::number(count) + u' ' + (count == 1 ? one : several);
}

QString fileSize(qint64 bytes)
{
    // Decimal steps, against the binary ones of memorySize(): in American English 1'500'000 bytes
    // are "1.5 MB" here and "1.4 MB" there.
    return size(bytes, 1000);
}

QString memorySize(qint64 bytes)
{
    return size(bytes, 1024);
}

QString time(const QDateTime& date)
{
    // QLocale prints a time as it stands, so a date held in UTC must be brought to local time
    // first.
    return locale().toString(date.toLocalTime().time(), QLocale::ShortFormat);
}

QString day(const QDateTime& date)
{
    const QString text = formatted(dayFormat(), date);
    return text.isEmpty() ? locale().toString(date.toLocalTime().date(), QLocale::ShortFormat) : text;
}

QString dayAndTime(const QDateTime& date)
{
    return QString(dateTimeGlue()).replace("{1}", day(date)).replace("{0}", time(date));
}

QString weekdayAndDay(const QDateTime& date)
{
    const QString text = formatted(weekdayFormat(), date);
    return text.isEmpty() ? locale().toString(date.toLocalTime().date(), "ddd, MMM d") : text;
}

QString monthDayAndTime(const QDateTime& date)
{
    const QString text = formatted(monthDayAndTimeFormat(), date);
    return text.isEmpty() ? locale().toString(date.toLocalTime().date(), "MMM d") + ", " + time(date) : text;
}

QString monthAndDay(const QDateTime& date)
{
    thread_local Kept<UDateFormat, udat_close> kept;
    const QString text = inSkeleton(kept, u"MMMd", date);
    return text.isEmpty() ? locale().toString(date.toLocalTime().date(), "MMM d") : text;
}

QString monthAndYear(const QDateTime& date)
{
    thread_local Kept<UDateFormat, udat_close> kept;
    const QString text = inSkeleton(kept, u"yMMM", date);
    return text.isEmpty() ? locale().toString(date.toLocalTime().date(), "MMM yyyy") : text;
}

QString year(const QDateTime& date)
{
    thread_local Kept<UDateFormat, udat_close> kept;
    const QString text = inSkeleton(kept, u"y", date);
    return text.isEmpty() ? QString::number(date.toLocalTime().date().year()) : text;
}

QString elapsed(double seconds)
{
    // Negative and NaN lengths both fail the comparison and count as 0. Minutes never roll over
    // into hours: 3725.9 seconds give 3725 / 60 = 62 with 5 left, so "62:05".
    const qint64 whole = seconds > 0 ? qint64(seconds) : 0;
    return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
}

QString relative(const QDateTime& date, const QDateTime& now, Relative style)
{
    const qint64 elapsed = date.secsTo(now);
    const qint64 distance = std::abs(elapsed);
    // The search leaves out the last entry, so a distance of 0, which reaches no unit, lands on
    // seconds instead of running past the end.
    const TimeUnit& unit = *std::find_if(timeUnits.begin(), timeUnits.end() - 1,
                                         [&](const TimeUnit& candidate) { return distance >= candidate.seconds; });
    // Whole units are cut, not rounded, and count elapsed time rather than calendar days: 47 hours
    // are one day, so "yesterday" in the named style.
    const qint64 count = distance / unit.seconds;
    // A past moment counts back, also when it is no time ago: minus zero is "0 seconds ago".
    const double offset = elapsed >= 0 ? -double(count) : double(count);
    const QString words = icuText([&](UChar* buffer, int32_t size, UErrorCode* error) {
        URelativeDateTimeFormatter* format = relativeFormat();
        if (!format)
            return 0;
        return style == Relative::named ? ureldatefmt_format(format, offset, unit.icu, buffer, size, error)
                                        : ureldatefmt_formatNumeric(format, offset, unit.icu, buffer, size, error);
    });
    if (!words.isEmpty())
        return words;
    if (distance == 0 && style == Relative::named)
        return "now";
    // A count of 1 means that the distance isn't 0, so the sign of `elapsed` tells past from
    // future.
    if (count == 1 && style == Relative::named && unit.previous)
        return elapsed > 0 ? unit.previous : unit.next;
    const QString amount = plural(count, unit.name);
    return elapsed >= 0 ? amount + " ago" : "in " + amount;
}

} // namespace lumvane::Format
