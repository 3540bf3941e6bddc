/*
 * Pins down the wording of usage limits: rounded times, countdowns, the pace of use, and what a
 * limit row shows before and after its reset. The UsageWords tests pass in every time they need,
 * mostly built by monday(), while the LimitRow tests read the texts and sizes of a real widget. A
 * row can be handed its own source of the current time, which lets the last test move past a reset
 * without waiting.
 */
#include "ui/setup/UsageWords.h"

#include "base/Lists.h"
#include "support/Test.h"
#include "support/ui/Screen.h"
#include "ui/setup/LimitRow.h"

#include <QTimer>

namespace lumvane::test {
namespace {

QDateTime monday(int hour, int minute, int second = 0)
{
    return {QDate(2026, 1, 5), QTime(hour, minute, second)};
}

TEST(UsageWords, RoundsTimesAndCountsDown)
{
    // Times go to the nearest five minutes: 15:32:29 is just under halfway and falls to 3:30,
    // while 15:32:30 is halfway and rises to 3:35. Rounding 23:58 crosses midnight, so the date
    // must move along with it.
    EXPECT_EQ(UsageWords::time(monday(15, 32, 29)), "Mon, Jan 5 at 3:30 PM");
    EXPECT_EQ(UsageWords::time(monday(15, 32, 30)), "Mon, Jan 5 at 3:35 PM");
    EXPECT_EQ(UsageWords::time(monday(23, 58)), "Tue, Jan 6 at 12:00 AM");
    // The weekday, month and day in the locale's own pattern, punctuation included.
    const QLocale before;
    // The default locale belongs to the whole process, so it is put back below for the tests that
    // follow.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(UsageWords::time(monday(15, 32, 29)), "Mo., 5. Jan. at 15:30");
    QLocale::setDefault(before);

    // Countdowns are cut down, not rounded, and never go below one minute. 3659 seconds are 60
    // minutes and 59 seconds, hence "1h" with the zero minutes left out. From a day on minutes are
    // dropped: 89,999 seconds are a day and 59 minutes, still "1d".
    const std::pair<int, const char*> cases[] = {{-5, "1m"},     {119, "1m"},      {3599, "59m"},
                                                 {3659, "1h"},   {3660, "1h 1m"},  {86'399, "23h 59m"},
                                                 {89'999, "1d"}, {90'000, "1d 1h"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(UsageWords::countdown(monday(0, 0).addSecs(seconds), monday(0, 0)), text);
}

TEST(UsageWords, TellsThePaceInTheWindowsUnit)
{
    const UsageLimit hours{.name = "Session", .percent = 40, .window = UsageLimit::fiveHours};
    const UsageLimit week{.name = "Week", .percent = 40, .window = UsageLimit::week};
    const QDateTime since = monday(9, 0);
    // The rate is in percent per second: 0.0003 × 3600 is 1.08, about 1% an hour, and 0.0003 ×
    // 86,400 is 25.92, about 26% a day for the weekly window. At 0.0001 the hour comes to 0.36,
    // which is worded as under 1% instead of being rounded to zero.
    EXPECT_EQ(UsageWords::burn(BurnRate{0.0003, since, {}}, hours), "About 1% an hour, lasts until it resets");
    EXPECT_EQ(UsageWords::burn(BurnRate{0.0003, since, monday(15, 30)}, week),
              "About 26% a day, runs out Mon, Jan 5 at 3:30 PM");
    EXPECT_EQ(UsageWords::burn(BurnRate{0.0001, since, {}}, hours), "Under 1% an hour, lasts until it resets");
    EXPECT_EQ(UsageWords::burn(BurnRate{0, since, {}}, hours), "Not used since Mon, Jan 5 at 9:00 AM");
    // A limit at or past its end needs no rate to be described; below that, a missing rate gives
    // no text at all.
    EXPECT_EQ(UsageWords::burn({}, {.name = "Week", .percent = 130}), "Used up until it resets");
    EXPECT_FALSE(UsageWords::burn({}, hours));
}

TEST(LimitRow, ClaimsNothingAboutALimitThatHasReset)
{
    // The reset lies in the past by the real clock, so the 100 percent belongs to a window that is
    // over and must not be shown.
    const Live<UsageLimit> limit({.name = "Week", .percent = 100, .resets = QDateTime(QDate(2020, 1, 6), QTime(9, 0))});
    Screen screen(make<LimitRow>(limit, std::optional<BurnRate>()));
    EXPECT_THAT(screen.texts(),
                testing::ElementsAre("Week", "Not known since it reset", "Reset Mon, Jan 6 at 9:00 AM"));
}

// The share used keeps its width as its digits change, so that the rows of a band line up.
TEST(LimitRow, GivesTheShareUsedDigitsOfOneWidth)
{
    // Both shares have two digits, so only the shapes of 1 and 8 could make the widths differ.
    const auto widthOf = [](qint64 percent) {
        const QString used = QString::number(percent) + "% used";
        const Screen screen(
            make<LimitRow>(Live<UsageLimit>({.name = "Week", .percent = percent}), std::optional<BurnRate>()));
        return screen.get(used)->sizeHint().width();
    };
    EXPECT_EQ(widthOf(11), widthOf(88));
}

// Nothing ticks for the row: it works out the countdown and whether the limit has reset when the limit changes.
TEST(LimitRow, CountsDownWhenTheLimitChangesAndNotOnATimer)
{
    // Clocks that earlier views of the process left running are not the row's.
    const auto clocks = [] {
        return Lists::filtered(qApp->findChildren<QTimer*>(),
                               [](const QTimer* timer) { return timer->isActive() && timer->interval() >= 60'000; });
    };
    const QList<QTimer*> before = clocks();
    QDateTime now = monday(9, 0);
    const Live<UsageLimit> limit({.name = "Session", .percent = 40, .resets = monday(12, 0)});
    // The row reads the time through a reference to now, so assigning to now moves its clock.
    const Screen screen(make<LimitRow>(limit, std::optional<BurnRate>(), [&] { return now; }));
    EXPECT_THAT(screen.texts(), testing::Contains("Resets in 3h · Mon, Jan 5 at 12:00 PM"));
    EXPECT_EQ(clocks(), before) << "a clock that redraws the row each minute";

    // Half an hour past the reset. The new time alone reaches nobody; changing the share from 40
    // to 41 makes the row work out its texts again.
    now = monday(12, 30);
    limit.set({.name = "Session", .percent = 41, .resets = monday(12, 0)});
    settle();
    EXPECT_THAT(screen.texts(),
                testing::ElementsAre("Session", "Not known since it reset", "Reset Mon, Jan 5 at 12:00 PM"));
}

} // namespace
} // namespace lumvane::test
