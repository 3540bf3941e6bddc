/*
 * Checks when the application starts its own background runner and when it holds back. The first
 * test writes the files that the decision rests on into a private home, then asks for the reason
 * after each change. Several reasons hold at once there, so the answers also fix which of them
 * goes first. The other tests drive a store: one without a runtime, one that has to end up with a
 * single live runner.
 */
#include "core/agents/BackgroundUp.h"

#include "base/LumvaneHome.h"
#include "support/RuntimeFixture.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

std::optional<QString> reasonNow()
{
    return BackgroundUp::skipReason(BackgroundUp::read(LumvaneHome::url(), processEnvironment(), false));
}

TEST(BackgroundUp, GivesTheFirstReasonNotToStart)
{
    scriptProgram("lumvane", {});
    // The string "false" is not the boolean, so it does not turn the runner off; line by line,
    // only a real false does, as at the end of this test.
    writeInHome(".lumvane/config.json", R"({"machine": {"id": "m1"}, "backgroundUp": "false"})");
    // None of these names a running process: 4294967297 is 2^32 + 1 and would turn into pid 1 if
    // it were cut to 32 bits.
    for (const char* noRunner : {"", "0", "-1", "1x", "4294967297", "2147483647"}) {
        writeInHome(".lumvane/runner.pid", noRunner);
        EXPECT_EQ(reasonNow(), std::nullopt) << noRunner;
    }

    writeInHome(".config/systemd/user/ai.lumvane.up.service", {});
    EXPECT_EQ(reasonNow(), "lumvane up runs as a service here");
    // The service file is still there, so a live runner is named ahead of the service.
    writeInHome(".lumvane/runner.pid", " 1\n");
    EXPECT_EQ(reasonNow(), "lumvane up already runs here (pid 1)");
    writeInHome(".lumvane/runner.pid", " 4242\n");
    QList<qint32> asked;
    // The comma notes the pid and then gives the verdict, so the test sees who was asked about as
    // well as the result.
    const auto onlyAsked = [&](qint32 pid) { return asked << pid, pid == 4242; };
    EXPECT_EQ(BackgroundUp::read(LumvaneHome::url(), {}, false, onlyAsked).runnerPid, 4242);
    EXPECT_THAT(asked, testing::ElementsAre(4242));
    // Linked is what the set-up waits for: an id under "machine".
    for (const char* notLinked : {R"({"machine": "m1"})", R"({"machine": {}})", R"({"machine": {"id": 1}})"}) {
        writeInHome(".lumvane/config.json", notLinked);
        EXPECT_EQ(reasonNow(), "This computer isn't linked to a workspace (lumvane login)") << notLinked;
    }
    writeInHome(".lumvane/config.json", R"({"backgroundUp": false})");
    EXPECT_EQ(reasonNow(), "Turned off");
}

TEST(BackgroundUp, NeedsTheRuntime)
{
    RuntimeStore store;
    await(store.ensureBackgroundUp());
    EXPECT_EQ(store.backgroundUpSkip(), "The Lumvane Runtime isn't running");
}

TEST(BackgroundUp, KeepsExactlyOneRunnerGoing)
{
    scriptProgram("lumvane", R"(echo "running $*"; exec cat)");
    RuntimeFixture runtime;
    RuntimeStore& store = runtime.store;
    await(store.ensureBackgroundUp());
    EXPECT_TRUE(store.backgroundUpSkip());

    writeInHome(".lumvane/config.json", R"({"machine": {"id": "m1"}})");
    // Two calls are under way at once, and a third follows when both are done; the one terminal
    // below shows that none of them started a second runner.
    auto overlapping = store.ensureBackgroundUp();
    await(store.ensureBackgroundUp());
    await(std::move(overlapping));
    await(store.ensureBackgroundUp());
    ASSERT_EQ(store.terminals().size(), 1);
    const QString runner = store.terminals().firstKey();
    EXPECT_TRUE(runtime.waitForScreen(runner, "running up --let-sleep"));
    EXPECT_EQ(store.backgroundUpSkip(), std::nullopt);
    EXPECT_TRUE(store.agents().isEmpty());

    await(store.stop(runner));
    // Without this wait the old runner could still count as live, and the last expectation would
    // hold without a new one.
    ASSERT_TRUE(waitUntil([&] { return !store.takesSessions(); }));
    await(store.ensureBackgroundUp());
    EXPECT_TRUE(store.takesSessions());
}

} // namespace
} // namespace lumvane::test
