/*
 * Runs the real command line agents in a real runtime and checks that the store reads their
 * screens rightly and types the right keys. Each test starts one agent with a scripted task, waits
 * for phases or for text on its screen, and answers its dialogs through the store. Files in the
 * project folder and the recorded model requests show what the agent really did. The waits are
 * built on one helper, so a timeout reports the screen.
 */
#include "support/RealAgents.h"

#include "base/Files.h"
#include "core/sessions/ClaudeSessions.h"
#include "core/sessions/SessionControl.h"
#include "support/RuntimeFixture.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

constexpr Duration patience = 40s;

// One real agent in the real runtime. Every wait fails with what its screen shows.
class Agent {
public:
    // The screen is read quickly here, unless a test needs it read as often as the application does.
    explicit Agent(NewAgent request, Duration pollInterval = 100ms)
        : runtime{RuntimeStore::Options{.pollInterval = pollInterval}}
    {
        // A test that names no folder works in the shared project folder; one that does keeps its
        // own.
        request.cwd = request.cwd.value_or(inHome("project"));
        address = await(store.start(request));
    }

    void waitFor(const std::function<bool()>& condition, const QString& what)
    {
        if (!waitUntil(condition, patience))
            throw Failure("Waited in vain for " + what + ", with this on the screen:\n" + await(store.read(address)));
    }

    void waitFor(const AgentPhase& phase)
    {
        waitFor([&] { return runtime.phase(address) == phase; },
                "phase " + QString::number(phase.rank()) + phase.kind.text());
    }

    void waitForText(const QString& text)
    {
        waitFor([&] { return await(store.read(address)).contains(text); }, text);
    }

    ScreenDetect::Question waitForQuestion(const QString& kind)
    {
        // The phase can change before the screen is read, since hooks may tell of it first.
        // Waiting for the question as well keeps the lookup below from giving an empty one.
        waitFor({AgentPhase::needs, Word<AgentPhase::Need>(kind)});
        waitFor([&] { return store.questions().contains(address); }, "a question");
        return store.questions().value(address);
    }

    // An interrupted turn that the user watched is finished quietly, and idle once the user looks at it anew.
    void waitUntilInterruptedInSight()
    {
        QList<AgentPhase> alerts;
        store.onAttention = [&](const RuntimeTerminal&, const AgentPhase& phase) { alerts << phase; };
        // Whoever calls this must be watching the agent already, or the end of the turn would
        // raise an alert and the check below would fail.
        await(store.interruptAndWait(address));
        waitFor(AgentPhase::done);
        // The callback refers to the local list, so it has to go before this method returns.
        store.onAttention = nullptr;
        EXPECT_THAT(alerts, testing::IsEmpty());
        // Looking away and back is what turns done into idle; watching without a break leaves the
        // phase at done.
        store.setWatching(std::nullopt);
        store.setWatching(address);
        EXPECT_EQ(runtime.phase(address), AgentPhase::idle);
    }

    // Agents ignore keys for a moment after a dialog opens, lest type-ahead answer it.
    void answerUntil(const ScreenDetect::Question& question, int option, const std::function<bool()>& taken)
    {
        // Each round sends the answer and gives it 2 s to show. An answer may be refused once the
        // question has left the screen, so a failed attempt only leads to another look at the
        // condition.
        const auto answered = [&] {
            await(attempt(store.answer(address, question, option)));
            return waitUntil(taken, 2s);
        };
        waitFor(answered, "the answer to be taken");
    }

    // The order matters: the reference below is bound to the store inside this fixture, and the
    // constructor then uses it to start the agent.
    RuntimeFixture runtime;
    RuntimeStore& store = runtime.store;
    QString address;
};

class RealAgent : public testing::TestWithParam<const char*> { };

TEST_P(RealAgent, GoesFromIdleOverWorkingAndAPermissionToDone)
{
    WITH_REAL_AGENTS();
    Agent agent({.argv = {GetParam()}, .task = "slow 2", .typeTask = true});
    // The task is typed in after the start, so the agent still sits at its empty prompt here.
    EXPECT_EQ(agent.runtime.phase(agent.address), AgentPhase::idle);
    agent.waitFor(AgentPhase::working);
    agent.waitFor(AgentPhase::done);

    // The sleep keeps the turn going after the file is made, long enough for the working phase to
    // be seen once more.
    await(agent.store.send(agent.address, "run: touch made; sleep 2"));
    const auto question = agent.waitForQuestion("permission");
    EXPECT_TRUE(question.detail.contains("touch made")) << question.detail;
    EXPECT_TRUE(question.options.first().label.startsWith("Yes"));
    EXPECT_TRUE(question.options.last().label.startsWith("No"));
    // The file must not exist before the permission is given, or its appearance below would prove
    // nothing.
    EXPECT_FALSE(Files::exists(inHome("project/made")));

    agent.answerUntil(question, 1, [] { return Files::exists(inHome("project/made")); });
    agent.waitFor(AgentPhase::working);
    agent.waitFor(AgentPhase::done);
    EXPECT_EQ(agent.runtime.notices, QStringList());
}

TEST_P(RealAgent, StopsAfterAnInterruptionAndAfterARefusal)
{
    WITH_REAL_AGENTS();
    Agent agent({.argv = {GetParam()}, .task = "slow 120", .effort = "low"});
    agent.store.setWatching(agent.address);
    // The interruption has to meet a turn that is well under way, so the first output is awaited
    // before the phase.
    agent.waitForText("Tick 1.");
    agent.waitFor(AgentPhase::working);
    agent.waitUntilInterruptedInSight();

    await(agent.store.send(agent.address, "run: touch made"));
    const auto question = agent.waitForQuestion("permission");
    // The last option is the refusal, whatever its number is with this tool. The turn may then
    // count as idle or as done, and both show that the agent has stopped asking.
    agent.answerUntil(question, question.options.last().number, [&] {
        const AgentPhase phase = agent.runtime.phase(agent.address);
        return phase == AgentPhase::idle || phase == AgentPhase::done;
    });
    EXPECT_FALSE(Files::exists(inHome("project/made")));
}

TEST_P(RealAgent, GetsATaskOfSeveralLinesAsItWasWritten)
{
    WITH_REAL_AGENTS();
    Agent agent({.argv = {GetParam()}, .task = "- first  line\n\n\t- it's the second"});
    agent.waitForText("Scripted reply");
    // The requests are stored as JSON, so the raw string holds backslash sequences where the task
    // has real line breaks and a tab. The leading dash, the double space and the apostrophe must
    // survive too.
    EXPECT_TRUE(Files::read(inHome("model-requests.jsonl"))->contains(R"(- first  line\n\n\t- it's the second)"));
}

TEST_P(RealAgent, ATypedTaskWaitsUntilTheUserTrustsTheFolder)
{
    WITH_REAL_AGENTS();
    Agent agent({.argv = {GetParam()}, .task = "hello", .cwd = makeRepository("unknown"), .typeTask = true});
    agent.waitFor({AgentPhase::needs, AgentPhase::trust});
    // The dialog has to stay open for 2 s: a task typed too early would end in a key press that
    // could answer it.
    EXPECT_FALSE(waitUntil([&] { return !agent.runtime.phase(agent.address).needsYou(); }, 2s));

    // The marker may stand on the refusal at first. Enter takes the marked line, so the marker is
    // moved to the consent before it is pressed.
    const bool refusalComesFirst = await(agent.store.read(agent.address)).contains("❯ No");
    if (refusalComesFirst) {
        await(agent.store.keys(agent.address, {"down"}));
        agent.waitForText("❯ Yes");
    }
    await(agent.store.keys(agent.address, {"enter"}));
    agent.waitForText("Scripted reply");
}

// The tool's name becomes the name of the test, so a failure shows which agent it was.
INSTANTIATE_TEST_SUITE_P(, RealAgent, testing::Values("claude", "codex"), [](const auto& tool) { return tool.param; });

TEST(RealClaudeCode, AsksAQuestionAndIsStartedAgainInTheSameConversation)
{
    WITH_REAL_AGENTS();
    // The hooks tell of the question before the screen is read.
    Agent agent({.argv = {"claude"}, .task = "ask"}, RuntimeStore::Options().pollInterval);
    QList<AgentPhase> needs;
    agent.store.onAttention = [&](const RuntimeTerminal&, const AgentPhase& phase) {
        if (phase.needsYou())
            needs << phase;
    };
    const auto question = agent.waitForQuestion("question");
    EXPECT_EQ(question.title, "Which colour should the button be?");
    agent.answerUntil(question, 2, [&] { return await(agent.store.read(agent.address)).contains("→ Blue"); });
    agent.waitForText("Done.");
    // The hooks and the screen both tell of the same question, yet the user is alerted once.
    EXPECT_THAT(needs, testing::ElementsAre(AgentPhase(AgentPhase::needs, AgentPhase::question)));
    // As the application does once it finds the session's process in the terminal.
    const ClaudeSession session = ClaudeSessions::all({}).value(0);
    // With no session found, value(0) gives an empty one, and the comparison stops the test here.
    ASSERT_EQ(SessionControl::runtimeTerminal(session, agent.store.session()), agent.address);
    // This label ties the terminal to its conversation; starting again then resumes that one, and
    // the earlier answer is back on the screen.
    await(agent.store.label(agent.address, {{"lumvane.session", session.sessionID}}));

    await(agent.store.send(agent.address, "/exit", true));
    agent.waitFor(AgentPhase::ended);
    // The new terminal has an address of its own, and the waits of this helper follow the stored
    // one.
    agent.address = await(agent.store.startAgain(agent.address));
    agent.waitForText("→ Blue");
}

TEST(RealOpencode, WorksThenAsksAQuestionThatOneKeyAnswers)
{
    WITH_REAL_AGENTS();
    Agent agent({.argv = {"opencode"}, .task = "slow 120"});
    agent.store.setWatching(agent.address);
    agent.waitForText("Tick 1.");
    agent.waitFor(AgentPhase::working);
    agent.waitUntilInterruptedInSight();

    await(agent.store.send(agent.address, "ask"));
    const auto question = agent.waitForQuestion("question");
    EXPECT_EQ(question, (ScreenDetect::Question{"Which colour should the button be?", "", {{1, "Red"}, {2, "Blue"}}}));
    agent.answerUntil(question, 2, [&] {
        return await(agent.store.read(agent.address)).contains("Which colour should the button be?\n  ┃  Blue");
    });
}

// Answered, it may finish its turn before its screen is read again, as often as the application reads it.
TEST(RealOpencode, ATurnThatEndsRightAfterAnAnswerIsDone)
{
    WITH_REAL_AGENTS();
    Agent agent({.argv = {"opencode"}, .task = "ask"}, RuntimeStore::Options().pollInterval);
    QList<AgentPhase> alerts;
    agent.store.onAttention = [&](const RuntimeTerminal&, const AgentPhase& phase) { alerts << phase; };
    const auto question = agent.waitForQuestion("question");
    // The answer counts as taken once the agent no longer needs the user, which also covers a turn
    // that is already over.
    agent.answerUntil(question, 2, [&] { return !agent.runtime.phase(agent.address).needsYou(); });
    agent.waitFor(AgentPhase::done);
    // The end of the turn has to be told as done, even if no screen was read while it was working.
    EXPECT_THAT(alerts, testing::ElementsAre(AgentPhase(AgentPhase::needs, AgentPhase::question), AgentPhase::done));
}

} // namespace
} // namespace lumvane::test
