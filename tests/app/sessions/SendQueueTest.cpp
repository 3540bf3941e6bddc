/*
 * Drives a message queue against small shell scripts that play agents in real terminals. A script
 * reports its phase, waits for files that the test writes in the home folder, and appends what it
 * reads to ~/heard, so the test sees what was typed and when. The tests wait for the phase they
 * need before they send, since it decides whether a message is held or typed, and then poll
 * heard(), queue(), sending() and failure().
 */
#include "app/sessions/SendQueue.h"
#include "base/Files.h"
#include "core/agents/RuntimeStore.h"
#include "support/RealAgents.h"
#include "support/Test.h"
#include "support/app/AppFixture.h"

namespace lumvane::test {
namespace {

struct Queue : testing::Test {
    Queue() { queue.start(); }

    // Static, so that the SlowQueue tests, which have no fixture, can call it too. A file that
    // isn't there yet reads as empty.
    static QByteArray heard() { return Files::read(inHome("heard")).value_or(""); }

    // The queue works on the model's runtime, so app is declared first: it is built before the
    // queue and outlives it.
    AppFixture app;
    SendQueue queue{app.model.runtime(), {.tick = 10ms, .readyFor = 50ms}};
};

TEST_F(Queue, MessagesToAWorkingAgentGoInOneATurn)
{
    // One finish file ends one turn: rm succeeds once, the agent goes idle, takes a single line
    // and works again.
    const QString address = app.run("while report working; do until rm ~/finish 2>/dev/null; do sleep 0.02; done;"
                                    "report idle; read -r line; echo \"$line\" >>~/heard; done");
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::working));
    // The blank text isn't queued, which is why "taken back" stands at index 1, and " one\n"
    // arrives trimmed. With "taken back" removed, "one" goes in after the first turn and "two"
    // stays for the second.
    for (const char* text : {" one\n", " \n", "taken back", "two"})
        queue.send(text, address);
    const auto takenBack = queue.queue(address).at(1);
    EXPECT_TRUE(queue.remove(takenBack, address));
    EXPECT_FALSE(queue.remove(takenBack, address));

    writeInHome("finish", "");
    ASSERT_TRUE(waitUntil([&] { return heard() == "one\n" && !queue.sending(address); }));
    EXPECT_EQ(queue.queue(address).size(), 1);
    writeInHome("finish", "");
    EXPECT_TRUE(waitUntil([&] { return heard() == "one\ntwo\n" && queue.queue(address).isEmpty(); }));
}

// What the user has begun to type in the agent's own input box is theirs: the message would go out glued to it, so it
// waits until the box is empty.
TEST_F(Queue, AMessageWaitsWhileTheAgentsInputLineHoldsADraft)
{
    // Descriptor 3 keeps the terminal's input for cat, as a shell without job control gives a
    // background command /dev/null. cat puts anything typed over the draft into ~/glued until
    // ~/clear comes; then it is killed, the box is drawn empty, and lines go to ~/heard.
    scriptProgram("claude", R"(stty -echo; exec 3<&0
                               box() { printf '\033[H\033[2J──────\n❯ %s\n──────\n' "$1"; }
                               box halfway; cat <&3 >>~/glued & reader=$!
                               until [ -e ~/clear ]; do sleep 0.02; done
                               kill $reader; box ''
                               while IFS= read -r line; do echo "$line" >>~/heard; box ''; done)");
    const QString address = await(app.model.runtime().start({.argv = {"claude"}, .cwd = inHome("")}));
    ASSERT_TRUE(app.waitForScreen(address, "❯ halfway"));
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::idle));
    queue.send("hello", address);
    ASSERT_TRUE(waitUntil([&] { return queue.queue(address).size() == 1 && !queue.sending(address); }));
    EXPECT_FALSE(queue.failure(address));

    writeInHome("clear", "");
    EXPECT_TRUE(waitUntil([&] { return heard() == "hello\n" && queue.queue(address).isEmpty(); }));
    EXPECT_EQ(Files::read(inHome("glued")).value_or(""), "");
}

// The user's own message goes into a tool whose screen doesn't tell whether its input line is empty, as the user
// sees that line there; what others send isn't typed there.
TEST_F(Queue, TheUsersMessageGoesIntoAToolWhoseScreenDoesntShowItsInputLine)
{
    scriptProgram("grok", R"(echo '> ready'; while IFS= read -r line; do echo "$line" >>~/heard; done)");
    RuntimeStore& runtime = app.model.runtime();
    const QString address = await(runtime.start({.argv = {"grok"}, .cwd = inHome("")}));
    ASSERT_TRUE(app.waitForScreen(address, "> ready"));
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::idle));
    // The strict call refuses this terminal, while the queue types the user's message into the
    // same one.
    EXPECT_EQ(failureOf(runtime.sendOntoEmptyLine(address, "from another agent")),
              "Lumvane can't tell from its screen whether its input line is empty, so it types nothing there.");

    queue.send("hello", address);
    EXPECT_TRUE(waitUntil([&] { return heard() == "hello\n" && !queue.sending(address); })) << heard().toStdString();
    EXPECT_EQ(queue.failure(address), std::nullopt);
}

TEST(SlowQueue, AMessageSentNowLeavesTheWaitingOnesReadyStretchAsItWas)
{
    AppFixture app;
    BeatClock beats;
    QDateTime now = Dates::now();
    // Both clocks move by hand, so the stretch is exact. The agent is seen ready at 0 ms, "now"
    // goes at 700 ms, and 700 + 800 = 1500 ms lets "waiting" go. Had "now" begun the stretch
    // again, only 800 ms would have passed by then.
    SendQueue queue{app.model.runtime(), {.tick = 10ms, .readyFor = 1500ms}, [&] { return now; }, beats};
    queue.start();
    const QString address = app.run("report working; until rm ~/finish 2>/dev/null; do sleep 0.02; done;"
                                    "report idle; while read -r line; do echo \"$line\" >>~/heard; done");
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::working));
    queue.send("waiting", address);
    writeInHome("finish", "");
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::done));
    beats.advance(10ms); // the queue sees it ready

    now = now.addMSecs(700);
    queue.sendNow("now", address);
    ASSERT_TRUE(waitUntil([&] { return Queue::heard() == "now\n" && !queue.sending(address); }));
    beats.advance(10ms);
    EXPECT_EQ(queue.queue(address).size(), 1)
        << "the waiting message goes in 1.5 s after the agent was first seen ready";
    now = now.addMSecs(800);
    beats.advance(10ms);
    EXPECT_TRUE(queue.queue(address).isEmpty());
    EXPECT_TRUE(waitUntil([] { return Queue::heard() == "now\nwaiting\n"; })) << Queue::heard().toStdString();
}

TEST(SlowQueue, WhicheverOfTwoMessagesUnderWayEndsFirstEndsTheSending)
{
    AppFixture app;
    SendQueue queue{app.model.runtime(), {.tick = 10ms, .startCheck = 500ms}};
    queue.start();
    // The script never reports working, so neither message sees its turn begin. The 2 s below lie
    // between the 500 ms start check and the 6 s that the first message would wait.
    const QString address = app.run("report idle; while read -r line; do echo \"$line\" >>~/heard; done");
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::idle));

    queue.send("never begun on", address);
    ASSERT_TRUE(waitUntil([] { return Queue::heard() == "never begun on\n"; }));
    queue.sendNow("now", address);
    ASSERT_TRUE(waitUntil([] { return Queue::heard() == "never begun on\nnow\n"; }));
    EXPECT_TRUE(waitUntil([&] { return !queue.sending(address); }, 2s))
        << "the first message still waits for its turn to begin, for 6 s";
}

TEST_F(Queue, AMessageThatWaitsForAnAnswerIsHeldUntilTheNextSend)
{
    const QString address = app.run("report blocked:kind=question; read x; report idle; exec cat >~/heard");
    ASSERT_TRUE(app.waitForPhase(address, {AgentPhase::needs, AgentPhase::question}));
    queue.sendNow("urgent", address);
    ASSERT_TRUE(waitUntil([&] { return queue.failure(address).has_value(); }));

    await(app.model.runtime().keys(address, {"enter"}));
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::done));
    // This wait is meant to run out: 300 ms give the queue many 10 ms ticks in which to send, if
    // the failure didn't hold it.
    EXPECT_FALSE(waitUntil([&] { return !heard().isEmpty(); }, 300ms))
        << "the failure holds the queue until the user sends";
    EXPECT_TRUE(queue.failure(address).has_value());

    // The new send clears the failure and lets the held message go ahead of it.
    queue.send("and this", address);
    EXPECT_EQ(queue.failure(address), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return heard() == "urgent\nand this\n"; }, 10s));
}

TEST_F(Queue, AMessageThatFailsIsKeptAndOneForAnEndedTerminalIsDropped)
{
    // No terminal has this address. The message stays in the queue with its failure, whereas
    // stopping a terminal that did run empties its queue.
    queue.sendNow("lost?", "nowhere");
    ASSERT_TRUE(waitUntil([&] { return queue.failure("nowhere").has_value(); }));
    EXPECT_EQ(queue.queue("nowhere").value(0).text, "lost?");

    const QString address = app.run("report working; cat");
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::working));
    queue.send("too late", address);
    await(app.model.runtime().stop(address));
    EXPECT_TRUE(waitUntil([&] { return queue.queue(address).isEmpty(); }));
}

TEST(RealQueue, ClaudeCodeGetsTwoMessagesOverTwoTurns)
{
    WITH_REAL_AGENTS();
    AppFixture app;
    const QString address =
        await(app.model.runtime().start({.argv = {"claude"}, .task = "slow 3", .cwd = inHome("project")}));
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::working, 60s));
    SendQueue& queue = app.model.sendQueue();
    queue.send("slow 2", address);
    queue.send("the last word", address);
    EXPECT_EQ(queue.queue(address).size(), 2);

    ASSERT_TRUE(app.waitForScreen(address, "Scripted reply", 90s));
    const QString screen = await(app.model.runtime().read(address, 200));
    EXPECT_EQ(screen.count("❯ slow 2"), 1) << screen;
    EXPECT_EQ(screen.count("❯ the last word"), 1) << screen;
    // The last tick of "slow 2" stands above the next prompt, so the second message waited for
    // that turn to end.
    EXPECT_LT(screen.lastIndexOf("Tick 2."), screen.indexOf("❯ the last word")) << screen;
}

} // namespace
} // namespace lumvane::test
