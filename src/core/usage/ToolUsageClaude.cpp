/*
 * Reads Claude Code's usage report line by line, and its sign-in status from a JSON object. The
 * reset times are the hard part, as they name a clock time and perhaps a day, but no year. date()
 * walks forward from the present day in the text's time zone, and firstMoment() turns each
 * candidate day into an instant.
 */
#include "base/Regex.h"
#include "base/Strings.h"
#include "core/usage/ToolUsage.h"

#include <QTimeZone>

namespace lumvane::ToolUsage {
namespace {

// The first moment of the day at which the zone's clocks show `time`, or the end of the gap in which they skip it.
QDateTime firstMoment(QDate day, QTime time, const QTimeZone& zone)
{
    const QDateTime wall(day, time, Qt::UTC);
    const QDateTime dayBefore = wall.addDays(-1);
    // The offset is tried as it was a day earlier, then as it is a day later, and is accepted if
    // it really applies at the resulting moment. Trying the earlier one first picks the first of
    // two moments when clocks are set back.
    for (const QDateTime& near : {dayBefore, wall.addDays(1)}) {
        const int offset = zone.offsetFromUtc(near);
        if (const QDateTime moment = wall.addSecs(-offset); zone.offsetFromUtc(moment) == offset)
            return moment;
    }
    // Neither offset fits a skipped time. If clocks jump from 2:00 to 3:00, then 2:30 gives the
    // moment of the jump.
    return zone.nextTransition(dayBefore).atUtc;
}

std::optional<UsageLimit> claudeLimit(const QString& line, const QDateTime& now)
{
    // The name ends at the first colon followed by a space. "Current week (all models): 12% used"
    // gives "Week (all models)" and 12, and the prefix test below then finds its window.
    static const Regex form(R"(\ACurrent ((?:(?!: |% used).)*): ([+-]?[0-9]+)% used)");
    static const Regex reset("resets (.*)");
    const auto match = form.match(line);
    bool fits = false;
    const qint64 percent = match.captured(2).toLongLong(&fits);
    // A number too long for 64 bits clears `fits`, and the line is passed over.
    if (!match.hasMatch() || !fits)
        return std::nullopt;
    UsageLimit limit{.name = Strings::capitalizedFirst(match.captured(1)),
                     .percent = percent,
                     .resets = date(reset.capture(line).value_or(""), now),
                     .at = now};
    if (limit.name.startsWith("Week"))
        limit.window = UsageLimit::week;
    else if (limit.name == "Session")
        limit.window = UsageLimit::fiveHours;
    return limit;
}

} // namespace

QList<UsageLimit> parseClaude(const QString& report, const QDateTime& now)
{
    QList<UsageLimit> limits;
    for (const QString& line : report.split(u'\n')) {
        if (const auto limit = claudeLimit(line, now))
            limits.append(*limit);
    }
    return limits;
}

std::optional<QDateTime> date(const QString& text, const QDateTime& after)
{
    static const Regex form(R"(\A(?:(?<month>[A-Z][a-z]{2}) (?<day>[0-9]{1,2})(?: at |, ))?)"
                            R"((?<hour>[0-9]{1,2})(?::(?<minute>[0-9]{2}))?(?<half>am|pm)(?: \((?<zone>[^)]+)\))?)");
    static const QStringList months = QString("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec").split(u' ');
    // Leap days can be eight years apart, as from 2096 to 2104, because 2100 has none.
    constexpr int longestWaitDays = 8 * 366; // for a 29 February

    const auto match = form.match(text);
    const auto number = [&](QStringView group) { return match.captured(group).toInt(); };
    const QString zoneName = match.captured("zone");
    const QTimeZone zone = zoneName.isEmpty() ? QTimeZone::systemTimeZone() : QTimeZone(zoneName.toUtf8());
    // The remainder makes 12am hour 0 and 12pm hour 12, while 3pm becomes 15.
    const QTime time(number(u"hour") % 12 + (match.captured("half") == "pm" ? 12 : 0), number(u"minute"));
    if (!match.hasMatch() || !zone.isValid() || !time.isValid())
        return std::nullopt;

    const bool anyDay = !match.hasCaptured(u"month");
    // An unknown month name has index -1 and so becomes month 0, which no day matches; the loop
    // then runs out and gives nothing.
    const std::pair wanted(int(months.indexOf(match.captured("month"))) + 1, number(u"day"));
    const QDate today = after.toTimeZone(zone).date();
    for (int days = 0; days <= longestWaitDays; ++days) {
        const QDate day = today.addDays(days);
        if (!anyDay && std::pair(day.month(), day.day()) != wanted)
            continue;
        // A time that has already passed moves on to the next matching day: at 4pm, "3pm" means
        // tomorrow.
        if (const QDateTime moment = firstMoment(day, time, zone); moment > after)
            return moment;
    }
    return std::nullopt;
}

std::optional<QString> claudePlan(const QJsonObject& status)
{
    static const QStringList known{"max", "pro", "team", "enterprise", "free"};
    static const Regex multiple(R"(_([0-9]+x)\z)");
    const QString subscription = "claude.ai";
    const QString type = status["subscriptionType"].toString();
    // A status without an authentication method counts as a claude.ai sign-in, since that is the
    // default; any other method gives no plan.
    if (status["authMethod"].toString(subscription) != subscription || !known.contains(type))
        return std::nullopt;
    const QString name = "Claude " + Strings::capitalizedFirst(type);
    const auto tier = multiple.capture(status["planTier"].toString());
    return tier ? name + u' ' + *tier : name;
}

} // namespace lumvane::ToolUsage
