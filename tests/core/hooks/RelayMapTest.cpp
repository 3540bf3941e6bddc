#include "core/hooks/RelayMap.h"
#include "base/Dates.h"
#include "base/Lists.h"
#include "support/Test.h"

#include <QLineF>

namespace lumvane::test {
namespace {

TEST(RelayMap, PairsParticipantsAndChoosesWhomToShow)
{
    const auto message = [](const char* from, const char* to, int at, const char* fromName = "") {
        return Messages::Message{.at = Dates::fromSeconds(at), .from = from, .fromName = fromName, .to = to};
    };
    const auto links = RelayMap::links(
        {message("b", "a", 1, "Old"), message("c", "c", 9), message("a", "d", 2), message("b", "a", 2, "New")});
    ASSERT_EQ(Lists::mapped(links, &RelayMap::Link::id), (QStringList{"a|d", "a|b"}));
    EXPECT_EQ(links[1].name("b"), "New");
    EXPECT_EQ(links[1].messages.size(), 2);
    // Equal links are one in a set; a link whose message came another way is another.
    RelayMap::Link carried = links[1];
    carried.messages[0].via = "Lumvane";
    EXPECT_EQ((QSet<RelayMap::Link>{links[1], links[1], carried, links[0]}).size(), 3);
    EXPECT_NE(qHash(carried), qHash(links[1]));

    const QList<ClaudeSession> sessions{
        {.sessionID = "c"}, {.sessionID = "b"}, {.sessionID = "d", .cwd = "/z"}, {.sessionID = "e", .cwd = "/a"}};
    EXPECT_EQ(Lists::mapped(RelayMap::shown(sessions, links, {"e"}, 2), &ClaudeSession::id), (QStringList{"e", "d"}));
    EXPECT_TRUE(RelayMap::shown(sessions, links, {"e"}, -1).isEmpty());

    // By code point: U+FF01 comes before U+1F600, which UTF-16 writes with units from U+D800.
    const QList<ClaudeSession> folders{{.sessionID = "x", .cwd = "/\U0001F600"}, {.sessionID = "y", .cwd = "/\uFF01"}};
    EXPECT_EQ(Lists::mapped(RelayMap::shown(folders, {}, {}, 2), &ClaudeSession::id), (QStringList{"y", "x"}));
    EXPECT_EQ(RelayMap::key("\uFF01", "\U0001F600"), "\uFF01|\U0001F600");
}

TEST(RelayMap, SpreadsTilesAndBowsLines)
{
    const QSizeF margin(66, 62);
    EXPECT_EQ(RelayMap::capacity({800, 600}, margin, 100), 18);
    EXPECT_EQ(RelayMap::capacity({10, 10}, margin, 100), 0);
    // Within a tenth of a point: a neighbouring sample of the outline lies two and a half points away.
    const QList<QPointF> expected{{400, 538}, {66.0, 297.9}, {402.9, 62.0}, {734.0, 302.1}};
    const auto points = RelayMap::ring(4, {800, 600}, margin);
    ASSERT_EQ(points.size(), 4);
    for (qsizetype index = 0; index < expected.size(); ++index)
        EXPECT_LT(QLineF(points[index], expected[index]).length(), 0.1) << index;
    EXPECT_EQ(RelayMap::ring(1, {800, 600}, margin), QList<QPointF>{QPointF(400, 538)});
    EXPECT_TRUE(RelayMap::ring(0, {800, 600}, margin).isEmpty());

    const RelayMap::Curve curve({0, 0}, {100, 0}, {50, 100});
    EXPECT_EQ(curve.point(0.5), QPointF(50, 30));
    EXPECT_NEAR(curve.length(), 120.41, 0.01);
    EXPECT_NEAR(curve.distance({50, 0}), 30, 0.01);
}

} // namespace
} // namespace lumvane::test
