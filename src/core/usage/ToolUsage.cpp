/*
 * Runs the command-line tools one after the other and turns what they print into limits and plans.
 * The asking functions await output() and pass its text to parsers that do no input or output of
 * their own. A tool that isn't found or whose run fails gives an empty string, which the parsers
 * turn into an empty result. Codex is the exception: it is asked through a blocking call of its
 * own.
 */
#include "core/usage/ToolUsage.h"

#include "base/Dates.h"
#include "base/Json.h"
#include "base/JsonLists.h"
#include "base/Regex.h"
#include "base/Subprocess.h"
#include "core/usage/UsageLog.h"

#include <QTemporaryDir>

namespace lumvane::ToolUsage {
namespace {

// Whatever the tool prints, in a folder of its own: agents read configuration from where they are run.
Task<QString> output(QString tool, QStringList arguments, Duration timeout, Environment login, CancelToken token)
{
    const auto program = co_await background([tool, login] { return findProgram(tool, login); });
    // The folder belongs to the coroutine's frame, so it outlasts the awaited run and is removed
    // when the coroutine ends.
    const QTemporaryDir privateFolder;
    if (!program || !privateFolder.isValid())
        co_return QString();
    const auto run =
        co_await attempt(Subprocess::runAsync(*program, arguments, {privateFolder.path(), login, timeout}, token));
    co_return run ? QString(run->stdout) : QString();
}

std::optional<UsageLimit> antigravityLimit(const QJsonObject& bucket, const QDateTime& now)
{
    const auto remaining = Json::number(bucket["remaining_fraction"]);
    // The tool reports what is left, while limits hold what is used: a remaining fraction of 0.73
    // becomes 27 percent.
    const auto percent = remaining ? wholePercent((1 - *remaining) * 100) : std::nullopt;
    if (!percent)
        return std::nullopt;
    // Antigravity gives its reset times in whole seconds; a time in another form is not one of them.
    const QString reset = bucket["reset_time"].toString();
    auto resets = reset.contains(u'.') ? std::nullopt : Dates::parseISO(reset);
    // An empty optional compares as less than any time, so this covers both cases. A reset that
    // has passed is dropped, but the limit itself is kept.
    if (resets <= now)
        resets.reset();
    if (bucket["window"] == "5h")
        return UsageLimit{"Session", *percent, resets, UsageLimit::fiveHours, now};
    if (bucket["window"] == "weekly")
        return UsageLimit{"Week", *percent, resets, UsageLimit::week, now};
    // A window of another kind has no known length here, and BurnRate::measure() gives nothing for
    // a limit without one.
    return UsageLimit{bucket["id"].toString("Limit"), *percent, resets, std::nullopt, now};
}

} // namespace

Task<QMap<QString, Report>> all(Environment login, CancelToken token)
{
    QMap<QString, Report> reports;
    reports["codex"] = co_await background([login] { return codexPlanAndLimits(login); });
    // The Codex call takes no token, so a cancellation during it is noticed only here, before the
    // next tool is started.
    token.throwIfCancelled();
    reports["claude"].limits = co_await claude(login, token);
    reports["agy"].limits = co_await antigravity(login, token);
    reports["claude"].plan = co_await claudePlan(login, token);
    co_return reports;
}

Task<QList<UsageLimit>> claude(Environment login, CancelToken token)
{
    // The settings switch hooks off for this run, so that asking for the usage doesn't set them
    // off.
    const QStringList arguments{
        "-p", "/usage", "--no-session-persistence", "--strict-mcp-config", "--settings", R"({"disableAllHooks":true})"};
    const QString report = co_await output("claude", arguments, 30s, login, token);
    co_return parseClaude(report, Dates::now());
}

Task<std::optional<QString>> claudePlan(Environment login, CancelToken token)
{
    const QString status = co_await output("claude", {"auth", "status"}, 15s, login, token);
    const auto object = Json::parseObject(status.toUtf8());
    if (!object)
        qCDebug(usageLog) << "Claude's sign-in status: refused an answer that doesn't parse";
    // The inner call picks the overload that takes a JSON object, not this coroutine.
    co_return object ? claudePlan(*object) : std::nullopt;
}

Task<QList<UsageLimit>> antigravity(Environment login, CancelToken token)
{
    const QString report = co_await output("agy", {"usage", "--json"}, 30s, login, token);
    co_return parseAntigravity(report, Dates::now());
}

QList<UsageLimit> parseAntigravity(const QString& report, const QDateTime& now)
{
    static const Regex models(R"(\s+[Mm]odels?\z)");
    const auto parsed = Json::parse(report.toUtf8());
    if (!parsed)
        qCDebug(usageLog) << "Antigravity's usage: refused a report that doesn't parse";
    // A null value has no status, so a report that didn't parse leaves through the check below.
    const QJsonValue root = parsed.value_or(QJsonValue());
    if (root["status"] != "SUCCESS")
        return {};
    QList<UsageLimit> limits;
    for (const QJsonObject& group :
         JsonLists::objects(root["command"]["data"]["groups"]).value_or(QList<QJsonObject>())) {
        const QString label = group["name"].toString().remove(models);
        for (const QJsonObject& bucket : JsonLists::objects(group["buckets"]).value_or(QList<QJsonObject>())) {
            auto limit = antigravityLimit(bucket, now);
            if (!limit)
                continue;
            // Groups can have windows of the same kind, and the history is filed by name, so the
            // label keeps them apart: a "5h" bucket of the group "Fast models" becomes "Session
            // (Fast)".
            if (!label.isEmpty())
                limit->name += " (" + label + u')';
            limits.append(*limit);
        }
    }
    return limits;
}

std::optional<qint64> wholePercent(double percent)
{
    // 2^63 is a double, and the first value that a 64-bit integer can't hold; NaN fails both comparisons.
    constexpr double beyond = 9'223'372'036'854'775'808.0;
    const double rounded = std::round(percent);
    // The lower bound is included because -2^63 does fit in 64 bits.
    return rounded >= -beyond && rounded < beyond ? std::optional(qint64(rounded)) : std::nullopt;
}

} // namespace lumvane::ToolUsage
