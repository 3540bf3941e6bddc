/*
 * Checks the relay map's geometry without a widget: a RelayScene is built from a size, sessions,
 * links and a draft, and is then asked where its tiles, curves and letters lie. RelayEnds is
 * checked beside it, for who writes to whom.
 */
#include "ui/relays/RelayScene.h"

#include "support/Test.h"
#include "ui/relays/RelayEnds.h"

#include <QLineF>

namespace lumvane::test {
namespace {

QList<ClaudeSession> sessions(int count)
{
    QList<ClaudeSession> all;
    for (int number = 0; number < count; ++number)
        all.append({.sessionID = QString("s%1").arg(number)});
    return all;
}

TEST(RelayScene, ASmallMapKeepsFourSessionsAndThoseOfTheDraft)
{
    const RelayScene scene({100, 100}, sessions(9), {}, RelayDraft{"s7", "s8"});
    // The five nodes are the person and four of the nine sessions, and the other five overflow. s7
    // and s8 would be beyond the first four, so the draft has to win them their places.
    EXPECT_EQ(scene.nodes.size(), 5);
    EXPECT_EQ(scene.overflow.size(), 5);
    EXPECT_TRUE(scene.node("s7") && scene.node("s8"));
    EXPECT_EQ(scene.tileWidth(), 88);

    const RelayScene empty({600, 500}, {}, {}, {});
    EXPECT_EQ(empty.node(Messages::person)->at, QPoint(300, 438));
    // The tile's reach ends between 45 and 46 below its centre at 438.
    EXPECT_EQ(empty.near({300, 483}), Messages::person);
    EXPECT_EQ(empty.near({300, 484}), std::nullopt);
}

TEST(RelayScene, LettersTravelBetweenTheTilesTowardsTheirReader)
{
    const Messages::Message there = Messages::compose("s0", "", "s1", "", "Hello");
    const Messages::Message back = Messages::compose("s1", "", "s0", "", "Hi");
    const Messages::Message toEnded = Messages::compose("s0", "", "gone", "", "Bye");
    const RelayScene scene({600, 500}, sessions(2), RelayMap::links({there, back, toEnded}), {});
    // Letters in both directions share one route. "gone" isn't among the sessions, so the letter
    // to it gets none.
    ASSERT_EQ(scene.routes.size(), 1);
    const RelayRoute& route = scene.routes.first();
    const auto distance = [&](QPointF point, const QString& id) { return QLineF(point, scene.node(id)->at).length(); };

    for (const Messages::Message& message : {there, back}) {
        EXPECT_NEAR(distance(route.letter(message, 0), message.from), 60, 14);
        EXPECT_NEAR(distance(route.letter(message, 1), message.to), 76, 20);
    }
    for (const QPointF dot : route.dots(0))
        EXPECT_FALSE(scene.near(dot));
    EXPECT_LT(route.marchingPhase(0.2), route.marchingPhase(0.1)); // back to the first end
    EXPECT_EQ(RelayEnds::reading(scene.line(route.curve.point(0.5)).value()), (RelayDraft{"s1", "s0"}));
    EXPECT_FALSE(scene.line({300, 400}));

    // The ends are only 40 apart, so no stretch of the curve is free of the tiles: there are no
    // dots, and a letter rests in the middle.
    const RelayRoute covered(route.link, {{0, 0}, {40, 0}, {20, 0}});
    EXPECT_TRUE(covered.dots(0).isEmpty());
    EXPECT_EQ(covered.letter(there, 1), QPointF(20, 0));
}

TEST(RelayEnds, TheDefaultTargetIsAnotherToolInTheSameFolder)
{
    const ClaudeSession source{.sessionID = "source", .cwd = "/shop"};
    QList<ClaudeSession> all{source};
    EXPECT_FALSE(RelayEnds::defaultTarget(all, source));
    // Each new candidate is better than all before it: any other session will do at first, then
    // another tool counts for more than the same folder, and both together win.
    for (const ClaudeSession& better : {ClaudeSession{.sessionID = "same tool", .cwd = "/shop"},
                                        ClaudeSession{.sessionID = "elsewhere", .cwd = "/bank", .tool = "codex"},
                                        ClaudeSession{.sessionID = "beside", .cwd = "/shop", .tool = "codex"}}) {
        all << better;
        EXPECT_EQ(RelayEnds::defaultTarget(all, source), better);
    }
    EXPECT_EQ(RelayEnds::defaultTarget(all, std::nullopt), source);
}

} // namespace
} // namespace lumvane::test
