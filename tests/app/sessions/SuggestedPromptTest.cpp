#include "app/sessions/SuggestedPrompt.h"

#include "base/Settings.h"
#include "base/Watch.h"
#include "core/cloud/CloudStore.h"
#include "support/StandInBackend.h"
#include "support/Test.h"
#include "support/app/AppFixture.h"

namespace lumvane::test {
namespace {

const QString request = "api/app/next-prompt";
const QString suggested = "Run the tests and fix what fails.";

struct SuggestedPromptTest : testing::Test {
    SuggestedPromptTest()
    {
        backend.use();
        await(app.model.cloud().signIn(StandInBackend::email, StandInBackend::password));
    }

    // Each line that it is sent is its next state.
    RuntimeTerminal start(const QString& tool)
    {
        const QString address =
            app.run("report idle; echo The change is made and builds.; while read s; do report $s; done");
        // The label is in place before the terminal is read, so the value returned names its tool.
        await(app.model.runtime().label(address, {{"lumvane.tool", tool}}));
        EXPECT_TRUE(app.waitForScreen(address, "builds."));
        return *app.model.runtime().terminal(address);
    }

    // Follows a Claude terminal whose question is held unanswered, and notes each text the prompt shows from then on.
    void holdTheQuestionAndWatch()
    {
        backend.hold(request);
        prompt.follow(start("claude"));
        ASSERT_TRUE(waitUntil([&] { return backend.count(request) == 1; }));
        onChange(&watching, [&] { return prompt.text(); }, [&](const auto& text) { shown << text; });
    }

    StandInBackend backend;
    AppFixture app;
    SuggestedPrompt prompt{app.model.runtime(), app.model.local(), app.model.cloud(), {.interval = 5ms, .retry = 20ms}};
    QList<std::optional<QString>> shown;
    // Declared last, so it is destroyed before the prompt and the list that its watch uses.
    QObject watching;
};

TEST_F(SuggestedPromptTest, AsksOnceATurnAndWithdrawsWhenTheAgentWorksOrTheSettingIsOff)
{
    const RuntimeTerminal agent = start("claude");
    prompt.follow(agent);
    ASSERT_TRUE(waitUntil([&] { return prompt.text() == suggested; }));
    EXPECT_TRUE(backend.requests(request).first().body["turns"][0]["text"].toString().contains("The change is made"));

    await(app.model.runtime().send(agent.address, "working"));
    ASSERT_TRUE(waitUntil([&] { return !prompt.text(); }));
    EXPECT_EQ(backend.count(request), 1);

    // The count goes from 1 to 3: the new turn's request is refused with 400, and the retry after
    // 20 ms gets the text.
    backend.answer(request, 400, "{}");
    await(app.model.runtime().send(agent.address, "done"));
    ASSERT_TRUE(waitUntil([&] { return prompt.text() == suggested; }));
    EXPECT_EQ(backend.count(request), 3);

    settings().suggestAnswers.setValue(false);
    EXPECT_TRUE(waitUntil([&] { return !prompt.text(); }));
}

TEST_F(SuggestedPromptTest, DropsALateAnswerAndNeverSendsAShellsScreen)
{
    const RuntimeTerminal shell = start("zsh");
    ASSERT_NO_FATAL_FAILURE(holdTheQuestionAndWatch());
    prompt.follow(shell);
    backend.release(request);
    const RuntimeTerminal next = start("codex");
    backend.answer(request, 200, R"({"prompt": "Ship it"})");
    prompt.follow(next);
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
    EXPECT_THAT(shown, testing::ElementsAre("Ship it"));
    // One request for Claude and one for Codex, so none for the shell. The answer released while
    // the shell was followed isn't in shown either.
    EXPECT_EQ(backend.count(request), 2);
}

TEST_F(SuggestedPromptTest, ShowsAnAnswerThatCameWhileTheSettingWentOffUntilTheNextLook)
{
    ASSERT_NO_FATAL_FAILURE(holdTheQuestionAndWatch());
    settings().suggestAnswers.setValue(false);
    backend.release(request);
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 2; }));
    EXPECT_THAT(shown, testing::ElementsAre(suggested, std::nullopt));
}

} // namespace
} // namespace lumvane::test
