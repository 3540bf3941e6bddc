/*
 * Gets Codex's limits from a live call to its app server or, when that yields none, from the ends
 * of its recent conversation files. Both sources pass through windowsOf(), which learns from a
 * Keys value what the members are called. The file search narrows the folders by name before it
 * compares modification times, and stops at the first snapshot with a window that still counts.
 */
#include "base/Dates.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "base/ThreadRule.h"
#include "core/history/ProjectScan.h"
#include "core/hooks/CodexHooks.h"
#include "core/usage/ToolUsage.h"
#include "core/usage/UsageLog.h"

namespace lumvane::ToolUsage {
namespace {

constexpr qint64 dayMinutes = 24 * 60;
constexpr qint64 weekMinutes = 7 * dayMinutes;
// Far below 2^63, so a number of minutes that passes this bound can be cast to a 64-bit integer.
constexpr double absurdMinutes = 1e15;
constexpr qsizetype mostFiles = 10;
constexpr qint64 tailBytes = 256 * 1024;

// The server and the conversation files spell a window's members differently.
struct Keys {
    // The views own nothing; they point at string literals, which last as long as the program.
    QStringView used;
    QStringView minutes;
    QStringView resets;
};
constexpr Keys liveKeys{u"usedPercent", u"windowDurationMins", u"resetsAt"};
constexpr Keys snapshotKeys{u"used_percent", u"window_minutes", u"resets_at"};

// The history is filed under these names, "1 days" included.
QString windowName(qint64 minutes)
{
    // The largest unit has to be tested first, as whole weeks are also whole days. 10,080 minutes
    // give "Week", 20,160 "2 weeks", 1,440 "1 days" and 300 "5 hours".
    if (minutes == weekMinutes)
        return "Week";
    if (minutes % weekMinutes == 0)
        return QString::number(minutes / weekMinutes) + " weeks";
    if (minutes % dayMinutes == 0)
        return QString::number(minutes / dayMinutes) + " days";
    return QString::number(minutes / 60) + " hours";
}

QList<UsageLimit> windowsOf(const QJsonValue& set, const Keys& keys, const QDateTime& at, const QString& suffix = {})
{
    QList<UsageLimit> limits;
    for (const QJsonValue& window : {set["primary"], set["secondary"]}) {
        const auto used = Json::number(window[keys.used]);
        const auto percent = used ? wholePercent(*used) : std::nullopt;
        // A missing length reads as 0 and fails the test below, so a window that is absent from
        // the set is skipped without a check of its own.
        const double minutes = std::trunc(window[keys.minutes].toDouble());
        if (!percent || minutes < 1 || minutes > absurdMinutes)
            continue;
        const auto resets = Json::number(window[keys.resets]);
        limits.append({windowName(qint64(minutes)) + suffix, *percent,
                       resets ? std::optional(Dates::fromSeconds(*resets)) : std::nullopt, minutes * 60, at});
    }
    return limits;
}

// The entries of the folders, each folder's from the last name to the first by code point.
QStringList newestIn(const QStringList& folders)
{
    QStringList paths;
    for (const QString& folder : folders) {
        // The arguments are swapped to sort downwards. Only names within one folder are sorted;
        // the folders keep the order given, so a list of parents that runs from newest to oldest
        // passes that order on.
        const QStringList names = Lists::sorted(Files::list(folder), [](const QString& left, const QString& right) {
            return Strings::plainlyBefore(right, left);
        });
        for (const QString& name : names)
            paths.append(Paths::join(folder, name));
    }
    return paths;
}

QStringList recentConversations(const QString& home)
{
    // Each cut applies across all the parents, not to each one. Early in January, the three months
    // can be the new year's first and the old year's last two.
    const QStringList years = newestIn({Paths::join(home, ".codex/sessions")}).mid(0, 2);
    const QStringList months = newestIn(years).mid(0, 3);
    const QStringList days = newestIn(months).mid(0, 8);

    using Dated = std::pair<QString, QDateTime>;
    QList<Dated> files;
    for (const QString& path : newestIn(days)) {
        if (const auto modified = Paths::extension(path) == "jsonl" ? Files::modified(path) : std::nullopt)
            files.append({path, *modified});
    }
    // The time of the last change decides here, so a conversation in an older day's folder that
    // was written to lately comes before newer ones left alone.
    files = Lists::sorted(files, [](const Dated& left, const Dated& right) { return left.second > right.second; });
    return Lists::mapped(files.mid(0, mostFiles), &Dated::first);
}

QJsonObject askServer(const Environment& login)
{
    try {
        return CodexHooks::AppServer(login).call("account/rateLimits/read", {});
    } catch (const Failure&) {
        qCDebug(usageLog) << "Codex's live limits: went without them, as the app server gave no answer";
        // An empty object holds no limits, which is what makes codexPlanAndLimits() turn to the
        // files.
        return {};
    }
}

} // namespace

Report codexPlanAndLimits(const Environment& login)
{
    CALLED_ON(worker);
    const QJsonObject answer = askServer(login);
    const auto limits = parseCodex(answer, Dates::now());
    // The report from the files has no plan, as only the server's answer is read for one.
    if (limits.isEmpty())
        return {.limits = codexHistory(Paths::home(), Dates::now())};
    const QString plan = answer["rateLimits"]["planType"].toString();
    return {plan.isEmpty() ? std::nullopt : std::optional<QString>("ChatGPT " + Strings::capitalizedFirst(plan)),
            limits};
}

QList<UsageLimit> codex(const Environment& login)
{
    return codexPlanAndLimits(login).limits;
}

QList<UsageLimit> parseCodex(const QJsonObject& answer, const QDateTime& now)
{
    const QJsonValue main = answer["rateLimits"];
    QList<UsageLimit> limits = windowsOf(main, liveKeys, now);
    const QJsonValue byLimit = answer["rateLimitsByLimitId"];
    // The further limits are optional: if they are absent or don't decode, the main ones are still
    // returned.
    const auto further = Json::tryDecode<QMap<QString, QJsonObject>>(byLimit);
    if (!further) {
        if (!byLimit.isUndefined() && !byLimit.isNull())
            qCDebug(usageLog) << "Codex's live limits: skipped the further limits, which don't read";
        return limits;
    }
    // In the order of their ids' code points, which QMap's order of UTF-16 units is not.
    const QStringList ids = Lists::sorted(further->keys(), &Strings::plainlyBefore);
    for (const QString& id : ids) {
        const QJsonObject set = further->value(id);
        // The main limit can be listed again under its own id, and would then appear twice. The
        // others carry their name, or else their id, as in "Week (name)", which keeps their
        // histories apart.
        if (Json::string(main["limitId"]) != id)
            limits += windowsOf(set, liveKeys, now, " (" + set["limitName"].toString(id) + u')');
    }
    return limits;
}

QList<UsageLimit> parseCodex(const QString& line, const QDateTime& now)
{
    // A line that doesn't parse becomes an empty object, has no stamp, and so gives no limits.
    const QJsonObject snapshot = Json::parseObject(line.toUtf8()).value_or(QJsonObject());
    // Codex stamps its snapshots to the fraction of a second; a stamp in another form is not one of them.
    const QString stamp = snapshot["timestamp"].toString();
    const auto at = stamp.contains(u'.') ? Dates::parseISO(stamp) : std::nullopt;
    if (!at)
        return {};
    // The limits carry the snapshot's own time, not the present one, so they count as readings
    // from when they were written. A window whose reset has passed is left out, as its percentage
    // belongs to a finished window; one without a reset time stays.
    return Lists::filtered(windowsOf(snapshot["payload"]["rate_limits"], snapshotKeys, *at),
                           [&](const UsageLimit& limit) { return !limit.resets || *limit.resets >= now; });
}

QList<UsageLimit> codexHistory(const QString& home, const QDateTime& now)
{
    CALLED_ON(worker);
    for (const QString& file : recentConversations(home)) {
        // The first line may begin in the middle; it then doesn't parse.
        const QStringList lines =
            ProjectScan::text(file, ProjectScan::From::end, tailBytes).value_or("").split(u'\n', Qt::SkipEmptyParts);
        // Lines are read from the end, so the latest snapshot comes first. The plain text test
        // spares parsing the lines that can't hold one.
        for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
            if (!line->contains(u"\"rate_limits\""))
                continue;
            // A snapshot whose windows have all been reset gives an empty list, and the search
            // goes on to earlier lines and then to the next file.
            if (auto limits = parseCodex(*line, now); !limits.isEmpty())
                return limits;
        }
    }
    return {};
}

} // namespace lumvane::ToolUsage
