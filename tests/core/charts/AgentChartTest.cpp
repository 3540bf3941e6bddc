/*
 * Checks how AgentChart turns an agent's input, or the table or list in its text, into plots, and
 * how ChartData reads numbers and dates. outline() writes a chart as one line, so a case can pin
 * form, grouping, order and the count of what was left out together. Two large tables then check
 * the limits on what is drawn.
 */
#include "core/charts/AgentChart.h"

#include "base/Dates.h"
#include "base/Json.h"
#include "core/charts/ChartData.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

// "bars [name: series/x=y ...] left"
QString outline(const AgentChart& chart)
{
    if (chart.plots.isEmpty())
        return "none";
    // The names follow the order of the form's enumerators; a new form needs its name at the same
    // place, or at() fails.
    QString text = QStringList{"line", "columns", "bars", "share"}.at(int(chart.form));
    for (const auto& plot : chart.plots) {
        text += " [" + plot.name + u':';
        for (const auto& point : plot.points)
            text += u' ' + point.series + u'/' + point.x + u'=' + QString::number(point.y);
        text += u']';
    }
    return text + u' ' + QString::number(chart.left);
}

TEST(AgentChart, ChoosesColumnsFormAndOrder)
{
    // Each case is input, text before the chart and outline. Without "combine" the last row of a
    // category wins, so A with 1 and 5 gives 5, while "share" adds up 2 and 2 to 4. Bars go by
    // size without the sign, -9 before 5, and dates go by time. Series of 301 and 30 get a plot
    // each. A category without a name, a null and a sum that overflows are dropped: 1e308 twice
    // leaves just B. A value column named twice counts once.
    const std::tuple<QByteArray, QString, QString> cases[] = {
        {"{}", "M,b,a\n2024-02,300,30\n2024-01,1,2\n,5,5",
         "line [: a/2024-01=2 b/2024-01=1 a/2024-02=30 b/2024-02=300] 0"},
        {R"({"form":"columns"})", "M,b,a\n2024-02,301,30", "columns [a: a/2024-02=30] [b: b/2024-02=301] 0"},
        {R"({"form":"line","top":-1})", "k\tv\nA\t1\nB\t-9\nA\t5", "bars [: v/B=-9 v/A=5] 0"},
        {R"({"form":"share","top":1})", "k,v\nA,2\nB,3\nA,2", "share [: v/A=4] 1"},
        {R"({"combine":"mean"})", "k,v\nA,2\nA,4", "bars [: v/A=3] 0"},
        {R"({"top":0})", "k,v\nA,2", "bars [:] 1"},
        {R"({"by":["g","h"],"y":["w","v"]})", "g,h,k,v,w\nN,B,A,1,2", "bars [: N · B · w/A=2 N · B · v/A=1] 0"},
        {R"({"data":[{"k":"A","v":3},{"k":"B","v":"4"},{"k":"C","v":null}]})", "", "bars [: v/B=4 v/A=3] 0"},
        {R"({"data":7})", "Intro\n| k | v | w |\n|:--|--:|---|\n| A | 1 | 4 |\n| | 2 | 3 |\n|B|5|6\n| C | 7 | |",
         "bars [: v/B=5 w/B=6 v/A=1 w/A=4] 0"},
        {R"({"data":"{\"rows\":[{\"k\":\"A\",\"v\":true}]}"})", "", "bars [: v/A=1] 0"},
        {"{}", "k,v\n\"A, B\",\"$1,200\"\nshort", "bars [: v/A, B=1200] 0"},
        {"{}", "day,v\n\"March 5, 2024\",3\n\"Mar 4, 2024\",1", "line [: v/Mar 4, 2024=1 v/March 5, 2024=3] 0"},
        {R"({"combine":"sum"})", "k,v\nA,1e308\nA,1e308\nB,1", "bars [: v/B=1] 0"},
        {R"({"y":["v","v"],"combine":"sum"})", "k,v\nA,2", "bars [: v/A=2] 0"},
        {R"({"x":"missing"})", "k,v\nA,1", "none"},
        {"{}", "v,v\n1,2", "none"},
        // Columns and equal categories go by code point, in which U+FF71 comes before U+1D400.
        {"{}", "𝐀,ｱ,v\nP,Q,1", "bars [: v/Q=1] 0"},
        {"{}", "k,v\n𝐀,1\nｱ,1", "bars [: v/ｱ=1 v/𝐀=1] 0"},
        {"{}", "k,v\nA,NaN\nB,1e999", "none"},
        {"{}", QString(100'000, u'['), "none"},
    };
    for (const auto& [input, before, expected] : cases)
        EXPECT_EQ(outline(AgentChart::of(Json::parseObject(input).value(), before, "Drawn")), expected)
            << before.left(80);

    // A list item splits at its last colon, so "Revenue: Q1" stays whole. Items with a star or
    // without a number don't count, while an empty name is kept, unlike in a table.
    EXPECT_EQ(outline(AgentChart::of({}, {}, "- Revenue: Q1: 7\n* no: 1\n- Beta: 12 ms\n- x: many\n- : 1")),
              "bars [: y/Beta=12 y/Revenue: Q1=7 y/=1] 0");
    EXPECT_EQ(outline(AgentChart::of({}, {}, "- Alpha: 12 ms\r\n- Beta: 7\r\n")), "bars [: y/Alpha=12 y/Beta=7] 0");
}

TEST(AgentChart, KeepsWhatFitsOfAHugeTable)
{
    QString table = "k,g,v\n";
    // Row 19,999 becomes k1999, g9 with the value 19999, which makes 2,000 categories of ten
    // series each.
    for (int row = 0; row < 20'000; ++row)
        table += QString("k%1,g%2,%3\n").arg(row / 10).arg(row % 10).arg(row);
    // Asks for more than the 40 categories that a plot takes.
    const auto chart = AgentChart::of({{"by", QJsonArray{"g"}}, {"top", 50}}, table, "");
    ASSERT_EQ(chart.plots.size(), 1);
    // The total of a series grows with its number, so g0 and g1 are the smallest and give way.
    EXPECT_EQ(chart.plots[0].series.join(""), "g2g3g4g5g6g7g8g9");
    EXPECT_EQ(chart.plots[0].points.size(), 40 * 8);
    // The 1,960 categories and the two series add up to 1,962.
    EXPECT_EQ(chart.left, 2000 - 40 + 2);
}

TEST(AgentChart, KeepsWhatFitsOfAVeryWideTable)
{
    QString header = "k";
    QString row = "A";
    // The values run from 1 to 5,000, too far apart to share one plot.
    for (int column = 1; column <= 5'000; ++column) {
        header += ",v" + QString::number(column);
        row += u',' + QString::number(column);
    }
    const auto chart = AgentChart::of({}, header + u'\n' + row, "");
    EXPECT_EQ(chart.plots.size(), 40);
    EXPECT_EQ(chart.left, 4'960);
}

TEST(ChartData, ReadsAmounts)
{
    // A minus sign may stand on either side of the currency sign, and U+2212 counts as one. A
    // short unit may follow, also after a no-break space, but not a whole word. One line end is
    // ignored, two are not.
    const std::pair<QString, std::optional<double>> cases[] = {
        {"1,234.5", 1234.5},   {"-$5", -5},     {"$-5", -5},     {"−3", -3},
        {"3.2 GB", 3.2},       {"12.5%", 12.5}, {".5", 0.5},     {"1e3", 1000},
        {"12 kilometres", {}}, {"5.", {}},      {"1.2.3", {}},   {"", {}},
        {"inf", {}},           {"5 kg\r", 5},   {"5 kg\r\n", 5}, {"5 kg\n\n", {}},
        {"5 kg\v", 5},         {"5 kg\f", 5},   {"5\v kg", {}},  {"5\u00A0kg", 5},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ChartData::number(text), expected) << text;
}

TEST(ChartData, ReadsDates)
{
    const QDate day(2024, 3, 5);
    // Text without a zone is local time, a Z means UTC. Ten digits are seconds and thirteen are
    // milliseconds, so both of those cases give the same moment, while eight digits are no date.
    // Days that don't exist are refused and not carried over into March, and so is 12/03/2024,
    // which can be read two ways.
    const std::pair<QString, std::optional<QDateTime>> cases[] = {
        {"2024-03-05", day.startOfDay()},
        {"5 Mar 2024", day.startOfDay()},
        {"Mar 5, 2024", day.startOfDay()},
        {"March 5, 2024", day.startOfDay()},
        {"mar  5, 2024", day.startOfDay()},
        {"5 March 2024", day.startOfDay()},
        {"02024-03-05", day.startOfDay()},
        {"2024-3-5", {}},
        {"2024-03-05 ", {}},
        {"Mar 5,2024", {}},
        {"2024-03", QDate(2024, 3, 1).startOfDay()},
        {"2024-03-05 14:30", QDateTime(day, {14, 30})},
        {"2024-03-05T14:30:00.5Z", QDateTime(day, {14, 30, 0, 500}, Qt::UTC)},
        {"1700000000", Dates::fromSeconds(1.7e9)},
        {"1700000000000", Dates::fromSeconds(1.7e9)},
        {"20240305", {}},
        {" 1700000000", {}},
        {"1700000000 ", {}},
        {"March 2024", {}},
        {"12/03/2024", {}},
        {"2024-02-30", {}},
        {"2024-03-05 25:00", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ChartData::date(text), expected) << text;
}

} // namespace
} // namespace lumvane::test
