/*
 * Checks that holds on sleep, display and lid are taken once, given back and reported when
 * refused, against a scripted logind on a private bus. Most tests compare what the inhibitor
 * believes with what the service says is held; the last one runs without either service.
 */
#include "platform/Inhibitor.h"

#include "support/PrivateBus.h"
#include "support/ScriptedLogind.h"
#include "support/TerminalProcess.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using enum Inhibitor::Kind;

struct Inhibitors : testing::Test {
    // Waits instead of comparing at once, since the service may notice a release only later.
    bool comesToHold(const QStringList& words)
    {
        return waitUntil([&] { return logind.held() == words; });
    }

    // Members are built in this order and destroyed in reverse, so the bus is there before the
    // service and outlasts it.
    PrivateBus bus;
    ScriptedLogind logind;
};

TEST_F(Inhibitors, HoldOnceUntilReleasedOrGoneAndNoChildInheritsThem)
{
    for (const auto& [kind, word] :
         {std::pair{idleSleep, "sleep"}, {displaySleep, "display"}, {lidSwitch, "handle-lid-switch"}}) {
        SCOPED_TRACE(word);
        logind.reasons.clear();
        std::optional<Inhibitor> inhibitor(std::in_place, kind, "Agents work");
        await(inhibitor->hold());
        // The second hold must not ask again, which the single reason below proves.
        await(inhibitor->hold());
        EXPECT_TRUE(inhibitor->held());
        EXPECT_EQ(logind.held(), QStringList{word});
        EXPECT_EQ(logind.reasons, QStringList{"Agents work"});

        // Started during the hold: had it inherited the descriptor, the hold would outlast the
        // release.
        const TerminalProcess child("exec sleep 60");
        inhibitor->release();
        EXPECT_TRUE(comesToHold({}));

        await(inhibitor->hold());
        inhibitor.reset();
        EXPECT_TRUE(comesToHold({}));
    }
}

TEST_F(Inhibitors, AHoldThatArrivesAfterItsReleaseIsGivenBack)
{
    for (const auto kind : {idleSleep, displaySleep}) {
        Inhibitor inhibitor(kind, "Agents work");
        // The request is under way but not yet awaited, so the release overtakes its answer.
        auto asking = inhibitor.hold();
        inhibitor.release();
        EXPECT_THROW(await(std::move(asking)), Cancelled);
        EXPECT_FALSE(inhibitor.held());
        EXPECT_TRUE(comesToHold({}));
    }
}

TEST_F(Inhibitors, ARefusalIsToldAndCanBeTriedAgain)
{
    Inhibitor lid(lidSwitch, "Agents work");
    logind.refused = {"handle-lid-switch"};
    EXPECT_EQ(failureOf(lid.hold()), "The desktop refused to put off sleep: Access denied");
    EXPECT_FALSE(lid.held());
    logind.refused.clear();
    await(lid.hold());
    EXPECT_TRUE(lid.held());
}

TEST(InhibitorWithoutADesktop, Fails)
{
    for (const auto kind : {idleSleep, displaySleep}) {
        Inhibitor inhibitor(kind, "Agents work");
        EXPECT_EQ(failureOf(inhibitor.hold()), "This desktop has no service that can put off sleep.");
    }
}

} // namespace
} // namespace lumvane::test
