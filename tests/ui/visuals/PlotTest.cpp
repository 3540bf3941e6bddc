/*
 * Checks how a chart is measured and worded without drawing it: PlotLayout turns points into
 * rectangles, lines, rows and ticks, and PlotText turns values and times into text. The tests
 * build small plots, largely through on(), and compare the results with pixels, strings or counts
 * worked out by hand. The texts follow the default QLocale, which the whole process shares, so a
 * test that changes it puts the old one back at its end.
 */
#include "base/Dates.h"
#include "base/Lists.h"
#include "support/Test.h"
#include "ui/visuals/PlotLayout.h"
#include "ui/visuals/PlotText.h"

namespace lumvane::test {
namespace {

using Form = AgentChart::Form;
using PlotLayout::Bar;

// The size keeps the sums plain: one percent of a share is 6 px wide, and on a scale from 0 to 40
// one unit is 2.5 px high.
const QRectF area(0, 0, 600, 100);

AgentChart::Point on(int day, double y, const QString& series = "a")
{
    // Day 1 is midnight UTC on January 1, 2026, and each further day adds 86,400 seconds, so day 3
    // is January 3.
    return {QString("Day %1").arg(day), Dates::fromSeconds(1'767'225'600 + (day - 1) * 86'400), y, series};
}

TEST(Plot, WordsValuesWithTheirUnit)
{
    // The dollar sign goes between minus and digits, other units after the number. -1234.4 loses
    // its decimal where 12.5 keeps it, and a value that rounds to zero still shows its minus.
    for (const auto& [value, unit, text] : QList<std::tuple<double, QString, QString>>{{-1234.4, "$", "-$1,234"},
                                                                                       {12.5, "$", "$12.5"},
                                                                                       {150, "ms", "150 ms"},
                                                                                       {0.504, "", "0.5"},
                                                                                       {-0.001, "%", "-0%"},
                                                                                       {-0.001, "$", "-$0"}})
        EXPECT_EQ(PlotText::label(value, unit), text);

    // The locale's own minus sign, but before a dollar sign a plain one.
    const QLocale before;
    // A failed EXPECT_EQ lets the test run on to the line that restores the locale. An ASSERT here
    // would return early and leave Swedish set for later tests.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    EXPECT_EQ(PlotText::label(-1234.4, ""), QString("\u22121\u00A0234"));
    EXPECT_EQ(PlotText::label(-5, "ms"), QString("\u22125 ms"));
    EXPECT_EQ(PlotText::label(-5, "$"), QString("-$5"));
    QLocale::setDefault(before);
}

TEST(Plot, SharesAStripAndItsLegendByValue)
{
    const AgentChart::Plot plot{"", {on(1, 1), on(2, 3)}, {"a"}};
    EXPECT_EQ(PlotText::legend(Form::share, plot), QStringList({"Day 1  25%", "Day 2  75%"}));
    // Values 1 and 3 of a total of 4 take 150 and 450 of the 600 px. The number after each
    // rectangle is the point's position here, not its series: both points are of series a, yet
    // they get 0 and 1.
    EXPECT_EQ(PlotLayout::shares(plot, area), QList<Bar>({{{0, 0, 150, 100}, 0}, {{150, 0, 450, 100}, 1}}));
    // With 1 and -1 neither row gets a percentage; the label and its two spaces remain.
    EXPECT_EQ(PlotText::legend(Form::share, {"", {on(1, 1), on(2, -1)}, {}}), QStringList({"Day 1  ", "Day 2  "}));

    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The argument is a value, not a position: 1 of 4 is 25%, while the point at position 1 would
    // give 75%.
    EXPECT_EQ(PlotText::part(1, plot), QString("25\u00A0%"));
    QLocale::setDefault(before);
}

TEST(Plot, GrowsBarsFromTheZeroLine)
{
    const AgentChart::Plot plot{"", {on(1, -10, "b"), on(2, 30, "unlisted"), on(3, 0)}, {"a", "b"}};
    const auto bars =
        Lists::mapped(plot.points, [&](const auto& point) { return PlotLayout::bar(plot, point, {0, 0, 280, 18}); });
    // The values span -10 to 30 over 200 of the 280 px, so a unit is 5 px and zero lies at x = 50.
    // The negative bar ends there and the positive one starts there. A value of 0 still gets 1 px,
    // and a series missing from the list counts as the first.
    EXPECT_EQ(bars, QList<Bar>({{{0, 0, 50, 18}, 1}, {{50, 0, 150, 18}, 0}, {{50, 0, 1, 18}, 0}}));
}

TEST(Plot, ListsARowForEachRunOfOneLabel)
{
    const auto labelled = [](const QStringList& labels) {
        return AgentChart::Plot{
            "", Lists::mapped(labels, [](const QString& x) { return AgentChart::Point{x, {}, 1, "a"}; }), {"a"}};
    };
    EXPECT_EQ(PlotLayout::rows(labelled({"a", "a", "b"})), QStringList({"a", "b"}));
    // Only neighbours merge, so a label that returns after another one gets a row of its own.
    EXPECT_EQ(PlotLayout::rows(labelled({"a", "b", "a"})), QStringList({"a", "b", "a"}));
    EXPECT_EQ(PlotLayout::rows(labelled({})), QStringList());
}

TEST(Plot, StacksColumnsOrSetsThemSideBySide)
{
    const AgentChart::Plot plot{"", {on(1, 10), on(1, 30, "b"), on(2, 20), on(3, 5, "b")}, {"a", "b"}};
    AgentChart chart;
    chart.form = Form::columns;
    const QList<Bar> beside = PlotLayout::timed(chart, plot, area).columns;
    // Two series split the 24 px that a single column would have, and they touch on a common base
    // line.
    EXPECT_EQ(beside[0].rect.width(), 12);
    EXPECT_EQ(beside[0].rect.bottomRight(), beside[1].rect.bottomLeft());

    chart.stacked = true;
    // Stacked, the axis has to reach the largest sum of a day, 10 + 30 = 40, not the largest
    // single value, 30.
    EXPECT_EQ(PlotLayout::valueTicks(chart, plot), QList<double>({0, 10, 20, 30, 40}));
    // Three days share 600 px, so day 1 is centred on x = 100 and spans 88 to 112. At 2.5 px a
    // unit, 10 fills the lowest 25 px and 30 the 75 px above.
    EXPECT_EQ(PlotLayout::timed(chart, plot, area).columns.first(2),
              QList<Bar>({{{88, 75, 24, 25}, 0}, {{88, 0, 24, 75}, 1}}));
}

TEST(Plot, WidensColumnsByTheirCountWhateverTheRoom)
{
    AgentChart chart;
    chart.form = Form::columns;
    // In 200 px, 20 days have 10 px each, yet the column stays 24 px wide; with 300 days it is
    // still 2 px.
    for (const auto& [days, width] : QList<std::pair<int, double>>{{1, 24}, {20, 24}, {100, 3.6}, {300, 2}}) {
        AgentChart::Plot plot{"", {}, {"a"}};
        for (int day = 1; day <= days; ++day)
            plot.points << on(day, day);
        EXPECT_DOUBLE_EQ(PlotLayout::timed(chart, plot, {0, 0, 200, 100}).columns.first().rect.width(), width) << days;
    }
}

TEST(Plot, SkipsUndatedPointsAndReadsOutTheNearestTime)
{
    AgentChart chart;
    chart.form = Form::line;
    // Were this value counted, the scale would run to a billion and press 10 and 40 flat onto the
    // base line.
    const AgentChart::Point undated{"Total", {}, 1e9, "a"};
    const AgentChart::Plot plot{"", {on(1, 10), undated, on(3, 40), on(1, 20, "b")}, {"a", "b"}};
    const PlotLayout::Timed layout = PlotLayout::timed(chart, plot, area);
    // The line keeps 4 px free at either side, and on a scale from 0 to 40 the value 10 lies at
    // 100 - 25 = 75.
    EXPECT_EQ(layout.lines[0].points, QPolygonF(QList<QPointF>{{4, 75}, {596, 0}}));
    EXPECT_EQ(PlotText::times({layout.times[0].first, layout.times[1].first}), QStringList({"Jan 1", "Jan 3"}));
    EXPECT_EQ(PlotText::readOut(plot, "s", PlotLayout::nearest(layout, plot, 300)->first),
              QStringList({"Day 1", "a  10 s", "b  20 s"}));
    const AgentChart::Plot none{"", {undated}, {"a"}};
    EXPECT_FALSE(PlotLayout::nearest(PlotLayout::timed(chart, none, area), none, 300));

    // Of two times equally near, the one whose point comes first.
    const AgentChart::Plot backwards{"", {on(3, 40), on(1, 10)}, {"a"}};
    // Days 1 and 3 lie at x = 4 and x = 596, so 300 is exactly as far from both.
    const auto halfway = PlotLayout::nearest(PlotLayout::timed(chart, backwards, area), backwards, 300);
    ASSERT_TRUE(halfway);
    EXPECT_EQ(PlotText::readOut(backwards, "", halfway->first), QStringList({"Day 3", "40"}));
}

TEST(Plot, DatesItsTimeAxisInTheLocalesOrder)
{
    const auto utc = [](int year, int month, int day) {
        return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC);
    };
    const QList<QDateTime> days{utc(2026, 1, 1), utc(2026, 1, 3)};
    // January 1, 2026 is in all three lists, and reads as a day, a month or a year depending on
    // the time beside it.
    const QList<QDateTime> months{utc(2026, 1, 1), utc(2026, 2, 1)};
    const QList<QDateTime> years{utc(2025, 1, 1), utc(2026, 1, 1)};
    const QLocale before;
    for (const auto& [locale, dayTexts, monthTexts, yearTexts] :
         QList<std::tuple<QLocale, QStringList, QStringList, QStringList>>{
             {QLocale(QLocale::English, QLocale::UnitedStates),
              {"Jan 1", "Jan 3"},
              {"Jan 2026", "Feb 2026"},
              {"2025", "2026"}},
             {QLocale(QLocale::German, QLocale::Germany),
              {"1. Jan.", "3. Jan."},
              {"Jan. 2026", "Feb. 2026"},
              {"2025", "2026"}},
             {QLocale(QLocale::Japanese, QLocale::Japan),
              {"1月1日", "1月3日"},
              {"2026年1月", "2026年2月"},
              {"2025年", "2026年"}},
         }) {
        QLocale::setDefault(locale);
        EXPECT_EQ(PlotText::times(days), dayTexts) << locale.name();
        EXPECT_EQ(PlotText::times(months), monthTexts) << locale.name();
        EXPECT_EQ(PlotText::times(years), yearTexts) << locale.name();
    }
    QLocale::setDefault(before);
}

TEST(Plot, KeepsItsAxisShortForAnyValues)
{
    // The hard cases for a tick step: no span at all, a span too small for normal precision, and
    // 1.7e308 with its negative, whose difference overflows a double.
    for (const double value : {0.0, 1e-320, -3.0, 1e300, 1.7e308}) {
        const qsizetype ticks = PlotLayout::valueTicks({}, {"", {on(1, value), on(2, -value)}, {"a"}}).size();
        EXPECT_TRUE(ticks >= 2 && ticks <= 7) << value;
    }
}

} // namespace
} // namespace lumvane::test
