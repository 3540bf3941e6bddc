/*
 * Checks how a tool call and its result become a visual, and that equality and hashing tell
 * visuals apart. The tool's name alone decides whether a call is worth remembering; its input and
 * result then decide whether there is something to show. Tables of calls run through `kindOf`,
 * while exact contents are compared with visuals built by hand.
 */
#include "core/transcripts/AgentVisual.h"
#include "core/transcripts/TranscriptEntry.h"

#include "base/BuildSettings.h"
#include "base/Json.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

// "widget", "chart", "files", "page" or "none", for a call and its result.
QString kindOf(const QString& tool, const QByteArray& input, const QString& result = {})
{
    // The names follow the order of the alternatives in `content`, so adding or moving an
    // alternative means changing this list too.
    const auto visual = AgentVisual::of(tool, Json::parseObject(input).value(), {}, result, "/w");
    return visual ? QStringList{"widget", "chart", "files", "page"}.at(int(visual->content.index())) : "none";
}

TEST(AgentVisual, RemembersMoreCallsThanItShows)
{
    const QString link = "https://" + QString(BuildSettings::claudeWebHost) + "/artifact/abc-123";
    // The last two columns are separate answers: `shows` sees only the name, so it can be true
    // where no visual results. An Artifact call whose result says "Updated" gives no page,
    // although the link is the same as in the "Published" row.
    const std::tuple<QString, QByteArray, QString, bool, QString> cases[] = {
        {"show_widget", R"({"widget_code":"<b>"})", "", true, "widget"},
        {"ext__paint__show_widget", R"({"widget_code":7})", "", true, "none"},
        {"ext__easel__chart", "{}", "", true, "chart"},
        {"ext__tools__chart", "{}", "", false, "none"},
        {"ext__easel__line_chart", "{}", "", true, "none"},
        {"SendUserFile", R"({"files":"a.png"})", "", true, "none"},
        {"SendUserFile", R"({"files":[]})", "", true, "none"},
        {"Artifact", "{}", "Published " + link, true, "page"},
        {"Artifact", "{}", "Updated " + link, true, "none"},
        {"x__publish_version", "{}", "Done: " + link, true, "page"},
        {"publish_files", "{}", "Nothing to see", true, "none"},
        {"Bash", R"({"widget_code":"<b>"})", "", false, "none"},
    };
    for (const auto& [tool, input, result, shown, kind] : cases) {
        EXPECT_EQ(AgentVisual::shows(tool), shown) << tool;
        EXPECT_EQ(kindOf(tool, input, result), kind) << tool << ' ' << input.constData();
    }
}

TEST(AgentVisual, TakesTheFirstPageAndMakesFilePathsAbsolute)
{
    const QString site = "https://" + QString(BuildSettings::claudeWebHost);
    // Both links have an accepted form, so the first wins, and the full stop after `a-1` isn't
    // taken into the address.
    const auto page = AgentVisual::of("edit_version", {{"title", "Plan"}}, {},
                                      "See " + site + "/code/artifact/a-1. Or " + site + "/artifact/b-2", {});
    EXPECT_EQ(page, (AgentVisual{AgentVisual::Page{"Plan", QUrl(site + "/code/artifact/a-1")}}));

    // Order and duplicates are kept. `docs/../c.txt` is joined to the folder and then tidied,
    // giving `/Users/me/proj/c.txt`.
    const QJsonObject files{{"files", QJsonArray{"~/a.png", "img/b.png", "docs/../c.txt", "img/b.png"}}};
    EXPECT_EQ(
        AgentVisual::of("SendUserFile", files, {}, "", "/Users/me/proj"),
        (AgentVisual{AgentVisual::Files{
            {inHome("a.png"), "/Users/me/proj/img/b.png", "/Users/me/proj/c.txt", "/Users/me/proj/img/b.png"}, {}}}));
    EXPECT_EQ(AgentVisual::resolve("img/b.png", {}), "/img/b.png");
    // An empty caption isn't the same as no caption.
    EXPECT_NE(AgentVisual::of("SendUserFile", {{"files", QJsonArray{"a"}}, {"caption", ""}}, {}, "", {}),
              AgentVisual::of("SendUserFile", {{"files", QJsonArray{"a"}}}, {}, "", {}));
}

TEST(AgentVisual, HashesByKindAndEveryField)
{
    const AgentVisual captioned{AgentVisual::Files{{"/a"}, ""}};
    const AgentVisual bare{AgentVisual::Files{{"/a"}, {}}};
    const AgentVisual chart{AgentChart{.title = "Sales", .plots = {{"", {{"Mon", {}, 3, "Sales"}}, {"Sales"}}}}};
    AgentVisual otherChart = chart;
    // Only one `y`, three levels down, changes from 3 to 4, so the hash has to reach every point.
    std::get<AgentChart>(otherChart.content).plots[0].points[0].y = 4;
    EXPECT_EQ(qHash(chart, 7), qHash(AgentVisual(chart), 7));
    EXPECT_NE(qHash(chart, 7), qHash(otherChart, 7));
    EXPECT_NE(qHash(captioned, 7), qHash(bare, 7));
    EXPECT_NE(qHash(AgentVisual{AgentVisual::Widget{"a", "b"}}, 7), qHash(AgentVisual{AgentVisual::Page{"a", {}}}, 7));

    const TranscriptEntry entry{.id = 1, .text = "Done", .visual = chart};
    TranscriptEntry other = entry;
    other.visual = otherChart;
    EXPECT_EQ(qHash(entry, 7), qHash(TranscriptEntry(entry), 7));
    EXPECT_NE(qHash(entry, 7), qHash(other, 7));
}

} // namespace
} // namespace lumvane::test
