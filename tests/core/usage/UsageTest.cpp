/*
 * Feeds reports in the formats of three command line tools to the parsers in ToolUsage, then tests
 * how usage readings are kept, stored and turned into a burn rate. The parser tests flatten their
 * limits with told, so that one string shows the name, percent, reset and window in seconds.
 * Parsers and BurnRate are given the fixed now, which makes resets come out the same on each run,
 * while codexPlanAndLimits takes no time and needs resets that lie ahead of the real clock.
 */
#include "base/Dates.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "core/usage/BurnRate.h"
#include "core/usage/ToolUsage.h"
#include "support/RealAgents.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using testing::ElementsAre;

constexpr qint64 hour = 3600;
// Noon in Paris, which the reset cases below depend on.
const QDateTime now = *Dates::parseISO("2026-01-02T11:00:00Z");

// "name|percent|reset|window" for each.
QStringList told(const QList<UsageLimit>& limits)
{
    // The cast keeps long windows in plain digits: QString::number would write a double of 1209600
    // as 1.2096e+06.
    return Lists::mapped(limits, [](const UsageLimit& limit) {
        return QStringList{limit.name, QString::number(limit.percent), limit.resets ? Dates::iso(*limit.resets) : "-",
                           limit.window ? QString::number(qint64(*limit.window)) : "-"}
            .join(u'|');
    });
}

QJsonObject object(const QByteArray& text)
{
    return Json::read<QJsonObject>(text);
}

TEST(ClaudeUsage, ReadsTheWellFormedLinesOfTheReport)
{
    // Only whole lines of the exact form count. A fraction, a missing space after the colon, a
    // space at the start, a second colon or a missing \"% used\" leaves a line out, while a
    // carriage return at the end does no harm. The last two lines sit on either side of the qint64
    // range: the lowest value is read, one above the highest is dropped.
    const QString report = "Current session: 12% used, resets 3:30pm (Europe/Paris)\n\n"
                           "Current session: 12.5% used\nCurrent session:12% used\n Current day: 1% used\n"
                           "Current a: b: 5% used\n"
                           "Current week (all models): 40% used, resets Jan 5 at 3:30pm (Europe/Paris)\r\n"
                           "Current month: 3% used, resets soon\nCurrent week: 9\n"
                           "Current year: -9223372036854775808% used\nCurrent year: 9223372036854775808% used";
    // Month keeps its percent although \"soon\" is no date: an unreadable reset costs only the
    // reset.
    EXPECT_THAT(told(ToolUsage::parseClaude(report, now)),
                ElementsAre("Session|12|2026-01-02T14:30:00Z|18000", "Week (all models)|40|2026-01-05T14:30:00Z|604800",
                            "Month|3|-|-", "Year|-9223372036854775808|-|-"));
}

TEST(ClaudeUsage, ResolvesAResetToItsNextMoment)
{
    // A time without a date means its next occurrence strictly after now, so noon in Paris moves
    // to tomorrow and 12:01pm stays today. A date moves on to the next year that has it: February
    // 29 gives 2028. A time the clocks skip becomes the moment of the change, 01:00 UTC, and one
    // shown twice means the first, still in summer time.
    const std::pair<QString, QString> cases[] = {
        {"12pm (Europe/Paris)", "2026-01-03T11:00:00Z"}, // it is that very moment
        {"12:01pm (Europe/Paris)", "2026-01-02T11:01:00Z"},
        {"12am (UTC) and more", "2026-01-03T00:00:00Z"},
        {"Jan 1, 3pm (Asia/Tokyo)", "2027-01-01T06:00:00Z"},
        {"Feb 29 at 1am (UTC)", "2028-02-29T01:00:00Z"},
        {"Mar 29 at 2:30am (Europe/Paris)", "2026-03-29T01:00:00Z"}, // skipped by the clocks
        {"Oct 25 at 2:30am (Europe/Paris)", "2026-10-25T00:30:00Z"}, // shown twice
        {"3pm (Mars/Olympus)", ""},
        {"Foo 5 at 3pm", ""},
        {"Feb 30 at 3pm", ""},
        {"3:75pm", ""},
        {"at 3pm", ""},
    };
    for (const auto& [text, moment] : cases)
        EXPECT_EQ(ToolUsage::date(text, now), Dates::parseISO(moment)) << text;
    // Without a zone the time is local, so the local time is compared, which holds wherever the
    // test runs.
    EXPECT_EQ(ToolUsage::date("3pm", now).value().toLocalTime().time(), QTime(15, 0));
}

TEST(ClaudeUsage, NamesOnlyASubscriptionsPlan)
{
    // Max takes its multiplier from the end of planTier, while Pro stays plain. An API key rules a
    // plan out even beside a subscription type, and an unknown type gives none.
    const std::pair<QByteArray, QString> cases[] = {
        {R"({"authMethod":"claude.ai","subscriptionType":"max","planTier":"default_claude_max_20x"})",
         "Claude Max 20x"},
        {R"({"subscriptionType":"pro","planTier":"20x"})", "Claude Pro"},
        {R"({"authMethod":"api_key","subscriptionType":"pro"})", "-"},
        {R"({"subscriptionType":"gold"})", "-"},
    };
    for (const auto& [status, plan] : cases)
        EXPECT_EQ(ToolUsage::claudePlan(object(status)).value_or("-"), plan);
}

TEST(CodexUsage, ReadsTheMainSetAndThenTheOthersByKey)
{
    // The main set names itself codex, so the entry with that key is skipped as a repeat. The
    // others show one flaw each: a percent given as text, a window of 0, and numbers too large to
    // convert. Such a limit is dropped alone, and its neighbour in the same set stays.
    const auto answer = object(R"({
        "rateLimits": {"limitId": "codex", "primary": {"usedPercent": 12.5, "windowDurationMins": 300, "resetsAt": 60},
                       "secondary": {"usedPercent": 40, "windowDurationMins": 10080}},
        "rateLimitsByLimitId": {
            "z": {"limitName": "Spark", "primary": {"usedPercent": 1, "windowDurationMins": 20160},
                  "secondary": {"usedPercent": "2", "windowDurationMins": 60}},
            "codex": {"primary": {"usedPercent": 99, "windowDurationMins": 300}},
            "huge": {"primary": {"usedPercent": 1e300, "windowDurationMins": 300},
                     "secondary": {"usedPercent": 1, "windowDurationMins": 1e300}},
            "\ud83d\ude00": {"primary": {"usedPercent": 6, "windowDurationMins": 60}},
            "\ue000": {"primary": {"usedPercent": 5, "windowDurationMins": 60}},
            "a": {"primary": {"usedPercent": 3, "windowDurationMins": 0},
                  "secondary": {"usedPercent": 4, "windowDurationMins": 4320}}}})");
    // 12.5 rounds up to 13, and 4320 minutes make 3 days. A set without a limitName goes by its
    // key. Keys sort by code point: in UTF-16 the emoji starts with D83D and would come before
    // E000.
    EXPECT_THAT(told(ToolUsage::parseCodex(answer, now)),
                ElementsAre("5 hours|13|1970-01-01T00:01:00Z|18000", "Week|40|-|604800", "3 days (a)|4|-|259200",
                            "2 weeks (Spark)|1|-|1209600", "1 hours (\ue000)|5|-|3600",
                            "1 hours (\U0001F600)|6|-|3600"));
}

TEST(CodexUsage, TakesTheNewestFoldersByCodePoint)
{
    writeInHome(".codex/sessions/\U0001F600/01/01/a.jsonl",
                R"({"timestamp":"2026-01-01T10:00:00.123Z","payload":{"rate_limits":{"primary":)"
                R"({"used_percent":7,"window_minutes":300}}}})"
                "\n");
    // Two years without sessions, which UTF-16 order would take for newer than the emoji's folder,
    // although their code points are lower.
    for (const char* year : {"\ue000", "\uf000"})
        Files::makeFolder(inHome(QString(".codex/sessions/") + year));
    EXPECT_THAT(told(ToolUsage::codexHistory(Paths::home(), now)), ElementsAre("5 hours|7|-|18000"));
}

TEST(CodexUsage, FallsBackToTheNewestSnapshotThatHasNotReset)
{
    const auto snapshot = [](int percent, const QDateTime& resets, const QByteArray& at = "2026-01-01T10:00:00.123Z") {
        return R"({"timestamp":")" + at + R"(","payload":{"rate_limits":{"primary":{"used_percent":)"
            + QByteArray::number(percent) + R"(,"window_minutes":300,"resets_at":)"
            + QByteArray::number(resets.toSecsSinceEpoch()) + "}}}}\n";
    };
    // Taken from the real clock, as a fixed date would one day count as already reset.
    const QDateTime ahead = Dates::now().addDays(1);
    writeInHome(".codex/sessions/2025/12/31/a.jsonl", snapshot(10, ahead));
    // 30 has to win: it follows 20 with the same timestamp, 40 has already reset, and 45 has a
    // timestamp without a fraction of a second, which isn't read. The last line breaks off, as in
    // a file still being written.
    writeInHome(".codex/sessions/2026/01/01/b.jsonl",
                snapshot(20, ahead) + snapshot(30, ahead) + snapshot(40, now)
                    + snapshot(45, ahead, "2026-01-01T10:00:01Z") + R"({"payload":{"rate_limits")");
    // The newest folder holds no usable snapshot, only an empty object and a file with another
    // extension, so the search has to go back a day.
    writeInHome(".codex/sessions/2026/01/02/c.jsonl", "{}\n");
    writeInHome(".codex/sessions/2026/01/02/d.json", snapshot(50, ahead));

    // One server fails at once; the other answers with a plan but no limits. Both have to lead to
    // the session files, and the second one's plan isn't reported.
    for (const QByteArray server :
         {"exit 1",
          R"(read -r _; echo '{"id":1}'; echo '{"id":2,"result":{"rateLimits":{"planType":"plus"}}}'; cat)"}) {
        Files::write(inHome(".local/bin/codex"), "#!/bin/sh\n" + server, 0755);
        const auto report = ToolUsage::codexPlanAndLimits({});
        EXPECT_FALSE(report.plan);
        ASSERT_EQ(report.limits.size(), 1);
        EXPECT_EQ(report.limits[0].percent, 30);
        // The reading is dated by the snapshot, not by the moment it was read.
        EXPECT_EQ(report.limits[0].at, Dates::parseISO("2026-01-01T10:00:00.123Z"));
    }
}

TEST(CodexUsage, ReadsASnapshotBesideACharacterThatIsNotUTF8)
{
    // An ordinary literal, because a raw one would keep \\xff as four characters instead of the
    // single bad byte.
    writeInHome(".codex/sessions/2026/01/01/a.jsonl",
                "{\"timestamp\":\"2026-01-01T10:00:00.123Z\",\"payload\":{\"said\":\"\xff\",\"rate_limits\":"
                "{\"primary\":{\"used_percent\":7,\"window_minutes\":300}}}}\n");
    EXPECT_THAT(told(ToolUsage::codexHistory(Paths::home(), now)), ElementsAre("5 hours|7|-|18000"));
}

TEST(AntigravityUsage, NamesEachBucketAfterItsWindowAndGroup)
{
    // Used is what remains taken from 1, in percent: 0.125 left gives 87.5, rounded to 88. A reset
    // at now itself, or one with a fraction of a second, is left out. -1e13 still fits a qint64 as
    // a percent, but -1e17 would give about 1e19 and is dropped.
    QString report = R"({"status": "SUCCESS", "command": {"data": {"groups": [
        {"name": "Gemini Pro Models", "buckets": [
            {"window": "5h", "remaining_fraction": 0.125, "reset_time": "2026-01-02T12:00:00Z"},
            {"window": "weekly", "remaining_fraction": 1, "reset_time": "2026-01-02T11:00:00Z"},
            {"window": "5h", "remaining_fraction": "1"}]},
        {"buckets": [{"window": "daily", "id": "requests", "remaining_fraction": 0}, {"remaining_fraction": 0.8},
            {"window": "weekly", "remaining_fraction": 0.5, "reset_time": "2026-01-02T12:00:00.500Z"},
            {"id": "huge", "remaining_fraction": -1e13}, {"id": "beyond", "remaining_fraction": -1e17}]}]}}})";
    // The group's name loses its final \"Models\". A bucket whose window isn't known goes by its
    // id, and without one it is just Limit.
    EXPECT_THAT(told(ToolUsage::parseAntigravity(report, now)),
                ElementsAre("Session (Gemini Pro)|88|2026-01-02T12:00:00Z|18000", "Week (Gemini Pro)|0|-|604800",
                            "requests|100|-|-", "Limit|20|-|-", "Week|50|-|604800", "huge|1000000000000100|-|-"));
    // replace changes report itself, so this has to come last.
    EXPECT_TRUE(ToolUsage::parseAntigravity(report.replace("SUCCESS", "ERROR"), now).isEmpty());
}

TEST(RealUsage, ToolsThatAreNotSignedInReportNothingAndAskNoModel)
{
    WITH_REAL_AGENTS();
    const auto reports = await(ToolUsage::all(processEnvironment()), 120s);
    for (const QString& tool : ToolUsage::tools) {
        EXPECT_TRUE(reports[tool].limits.isEmpty());
        EXPECT_FALSE(reports[tool].plan);
    }
    // Had a tool passed /usage on as a prompt, the text would be among the logged requests. A
    // missing log passes.
    EXPECT_FALSE(Files::read(inHome("model-requests.jsonl")).value_or("").contains("/usage"));
}

TEST(UsageLimit, HashesOverAllItsFields)
{
    const UsageLimit limit{"Week", 5, now, 60, now};
    // Each differs from limit in a single field, so a field left out of the hash would make one
    // pair equal.
    const UsageLimit others[] = {{"Day", 5, now, 60, now},  {"Week", 6, now, 60, now},
                                 {"Week", 5, {}, 60, now},  {"Week", 5, now, {}, now},
                                 {"Week", 5, now, 61, now}, {"Week", 5, now, 60, now.addSecs(1)}};
    // Both sides need the same seed, since equal values hash alike only under one seed.
    EXPECT_EQ(qHash(limit, 7), qHash(UsageLimit(limit), 7));
    for (const UsageLimit& other : others)
        EXPECT_NE(qHash(limit, 7), qHash(other, 7)) << other.name << other.percent;
}

TEST(UsageHistory, KeepsWhatIsNewsForFiveWeeks)
{
    UsageHistory history;
    // Adds one reading and returns the times of all those kept, in seconds after now.
    const auto add = [&](qint64 percent, qint64 seconds, std::optional<QDateTime> resets = {}) {
        history.add({{.name = "Week", .percent = percent, .resets = resets, .at = now.addSecs(seconds)}}, "claude");
        return Lists::mapped(history.of("claude", {.name = "Week"}),
                             [](const UsageReading& reading) { return now.secsTo(reading.at); });
    };
    add(5, 0);
    // A second reading for the same moment is ignored, even with another percent.
    EXPECT_THAT(add(6, 0), ElementsAre(0));
    EXPECT_THAT(add(5, 1799), ElementsAre(0));
    // An unchanged reading is kept again only after half an hour; a new percent or reset is kept
    // at once.
    EXPECT_THAT(add(5, 1800), ElementsAre(0, 1800));
    EXPECT_THAT(add(6, 1801), ElementsAre(0, 1800, 1801));
    EXPECT_THAT(add(6, 1802, now), ElementsAre(0, 1800, 1801, 1802));
    // Five weeks are 3,024,000 seconds, which puts the limit at 1801: the reading of exactly that
    // age goes, the one at 1802 stays.
    EXPECT_THAT(add(7, 3'025'801), ElementsAre(1802, 3'025'801));
}

TEST(UsageHistory, IsStoredWithDatesFrom2001AndDroppedWhenDamaged)
{
    const QDateTime at = *Dates::parseISO("2001-01-01T00:01:00.5Z");
    const UsageHistory history{{{"claude/Week", {{5, at}, {6, at, at}}}}};
    history.save(UsageHistory::file());
    // Half a second past 00:01 on the first day of 2001 is stored as 60.5, and an absent reset is
    // left out.
    EXPECT_EQ(Files::read(UsageHistory::file()),
              R"({"readings":{"claude\/Week":[{"at":60.5,"percent":5},{"at":60.5,"percent":6,"resets":60.5}]}})");
    EXPECT_EQ(UsageHistory::load(UsageHistory::file()), history);
    // One reading without a percent discards the whole history, not just itself.
    EXPECT_EQ(UsageHistory::load(writeInHome("bad", R"({"readings":{"a":[{"at":1}]}})")), UsageHistory());
    // bad is a file by now, so nothing can be saved below it, and save has to bear that without
    // throwing.
    EXPECT_NO_THROW(history.save(inHome("bad/below")));
}

TEST(BurnRate, IsMeasuredFromTheRightBaseline)
{
    // resetShift moves the reading's reset, in seconds, away from that of the measured limit.
    struct Reading {
        qint64 percent;
        double hoursAgo;
        qint64 resetShift = 0;
    };
    struct Case {
        const char* what;
        qint64 percent;
        double windowHours;
        double hoursLeft;
        QList<Reading> history;
        QString burn; // points an hour, hours since the baseline, hours until it runs out
    };
    // Without readings the baseline is the window's start: 50 percent after 2 of 5 hours is 25 an
    // hour, so the other 50 last 2 hours. The week's case measures from the newest reading at
    // least a day old: from 10 to 40 in 30 hours is 1 an hour. A reset 300 seconds off still
    // counts as the same window, 600 doesn't. A fall from 30 to 5 starts afresh at the 5, but a
    // fall of one point is rounding and gives a rate of 0.
    const Case cases[] = {
        {"no history", 50, 5, 3, {}, "25 2 2"},
        {"runs out at the reset", 40, 5, 3, {}, "20 2 -"},
        {"used up", 100, 5, 3, {}, ""},
        {"too early", 10, 5, 4.7, {}, ""},
        {"has reset", 10, 5, 0, {}, ""},
        {"a long window's last day", 40, 168, 96, {{30, 20}, {10, 30}, {5, 50}, {40, 0}}, "1 30 60"},
        {"another window's readings", 36, 168, 96, {{10, 30, 600}}, "0.5 72 -"},
        {"a drop restarts", 15, 5, 1, {{10, 3}, {30, 2}, {5, 1, 300}}, "10 1 -"},
        {"a drop just now", 3, 5, 1, {{30, 2}}, ""},
        {"a drop by rounding", 9, 168, 96, {{10, 30}}, "0 30 -"},
    };
    for (const Case& each : cases) {
        const QDateTime resets = now.addSecs(qint64(each.hoursLeft * hour));
        const auto history = Lists::mapped(each.history, [&](const Reading& reading) {
            return UsageReading{reading.percent, now.addSecs(qint64(-reading.hoursAgo * hour)),
                                resets.addSecs(reading.resetShift)};
        });
        QStringList figures;
        if (const auto burn =
                BurnRate::measure({"Limit", each.percent, resets, each.windowHours * hour, now}, history)) {
            // The rate is per second, hence the factor. A dash means that the limit lasts until
            // its reset, even if both moments coincide.
            figures << QString::number(burn->rate * hour) << QString::number(double(burn->since.secsTo(now)) / hour)
                    << (burn->runsOut ? QString::number(double(now.secsTo(*burn->runsOut)) / hour) : "-");
        }
        EXPECT_EQ(figures.join(u' '), each.burn) << each.what;
    }
}

} // namespace
} // namespace lumvane::test
