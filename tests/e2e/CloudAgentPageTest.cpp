#include "e2e/RealWindow.h"

#include "core/cloud/CloudStore.h"
#include "support/StandInBackend.h"

namespace lumvane::test {
namespace {

using testing::IsSupersetOf;

class CloudAgentPage : public testing::Test {
protected:
    CloudAgentPage()
    {
        // The backend must be in use before the sign-in, or the request would not go to it.
        backend.use();
        await(window.model().cloud().signIn(StandInBackend::email, StandInBackend::password));
    }

    // The body runs before the members are destroyed, so the window and the backend are both still
    // there while the sign-out is awaited.
    ~CloudAgentPage() override { await(window.model().cloud().signOut()); }

    // Declared before the window, so it is built first and destroyed last, and the window has a
    // backend for its whole life.
    StandInBackend backend;
    RealWindow window;
};

TEST_F(CloudAgentPage, ShowsOnlyItsOwnThreadAndTagsItInAPost)
{
    window.click("Juniper");
    ASSERT_TRUE(window.comesToShow("I left the details on the task."));
    EXPECT_FALSE(window.shows("Two tasks are held and one is open."));
    window.click("Message Juniper");
    window.type("Thanks");
    window.press("Return");
    ASSERT_TRUE(waitUntil([&] { return backend.count("api/app/town/messages") == 1; }));
    // The user typed only "Thanks"; the page puts the tag in front. The comparison ignores the
    // tag's capitals, but the window must then show the posted text exactly as it was sent.
    const QString posted = backend.requests("api/app/town/messages").first().body.value("body").toString();
    EXPECT_EQ(posted.toLower(), "@juniper thanks");
    EXPECT_TRUE(window.comesToShow(posted));

    window.click("Codex");
    EXPECT_TRUE(window.comesToShow(
        "Nothing between you and Codex in the chat yet. A message you send here tags Codex, which hands it over."));
    EXPECT_FALSE(window.find("Send test wake") || window.shows("Good at"));
    window.saveScreenshots("cloud-agent-empty");
}

TEST_F(CloudAgentPage, AFailedLoadIsSilentAndARefusedPostSaysWhy)
{
    // Each failure is scripted once. The chat's next load gets through without a click, and brings
    // the line that is expected further down.
    backend.answer("town_viewer", 503, R"({"message": "The service is down."})");
    backend.answer("workspace_chat", 503, R"({"message": "The service is down."})");
    window.click("Juniper");
    ASSERT_TRUE(window.comesToShow("Nothing between you and Juniper in the chat yet. A message you send here tags "
                                   "Juniper, which hands it over."));
    ASSERT_TRUE(waitUntil([&] { return backend.count("workspace_chat") == 1; }));
    // A request is counted when it arrives, not when its reply has been handled, so the page gets
    // time to react before the error's absence means anything.
    settle();
    EXPECT_FALSE(window.shows("The service is down."));
    ASSERT_TRUE(window.comesToShow("I left the details on the task."));
    EXPECT_EQ(backend.count("town_viewer"), 1) << "asked once for the page";

    backend.answer("api/app/town/messages", 403, R"({"message": "Not in this chat."})");
    window.click("Message Juniper");
    window.type("Thanks");
    window.press("Return");
    ASSERT_TRUE(window.comesToShow("Not in this chat."));
    // The refused message must still be on screen beside the reason, so that the user doesn't have
    // to write it again.
    EXPECT_THAT(window.texts(), IsSupersetOf({"Not in this chat.", "Thanks"}));
}

TEST_F(CloudAgentPage, ChecksWakesAndPauses)
{
    const QString check = "api/app/agents/b0000000-0000-4000-8000-000000000001/status";
    backend.answer(check, 200, R"({"ok": false, "summary": "It can't be woken.", "issues": [{"key": "wake",
        "code": "no_hook", "severity": "error", "title": "No wake hook", "detail": "Pair its computer again."}]})");
    // Replies for one path are used in the order they were given: the first check finds an issue,
    // the second fails.
    backend.answer(check, 503, R"({"message": "The service is down."})");
    window.click("Juniper");
    window.click("Check connection");
    ASSERT_TRUE(window.comesToShow("No wake hook"));
    window.saveScreenshots("cloud-agent");
    window.click("Check connection");
    ASSERT_TRUE(window.comesToShow("The service is down."));
    window.press("Return");
    ASSERT_TRUE(window.comesToShow("Pause"));
    // A failed check must not wipe out the findings of the one before it.
    EXPECT_THAT(window.texts(), IsSupersetOf({"It can't be woken.", "Pair its computer again."}));

    window.click("Send test wake");
    EXPECT_FALSE(window.get("Wake sent")->isEnabled());
    window.click("Pause");
    EXPECT_TRUE(window.comesToShow("Resume"));
    window.resize(900, 600);
    window.saveScreenshots("cloud-agent-narrow");
}

// A slow service lets a second press through before the first has been answered: each action is still asked once.
TEST_F(CloudAgentPage, APressThatComesAgainBeforeTheAnswerAsksNoMore)
{
    struct Case {
        QString button;
        QString operation;
        QString after; // shows once the answer has come
    };
    const QList<Case> cases{
        {"Check connection", "api/app/agents/b0000000-0000-4000-8000-000000000001/status", "Check connection"},
        {"Send test wake", "start_wake_test", "Wake sent"},
        {"Pause", "set_agent_paused", "Resume"},
    };
    window.click("Juniper");
    ASSERT_TRUE(window.comesToShow("Pause"));
    for (const Case& each : cases) {
        SCOPED_TRACE(each.button.toStdString());
        backend.hold(each.operation);
        // The widget is looked up once and clicked twice by pointer, because its label may change
        // after the first click and a lookup by text would then miss it.
        QWidget* button = window.get(each.button);
        window.click(button);
        window.click(button);
        // Waiting for at least one request, with the reply held, lets a second one show up as a
        // wrong count below instead of as a timeout.
        ASSERT_TRUE(waitUntil([&] { return backend.count(each.operation) >= 1; }));
        backend.release(each.operation);
        ASSERT_TRUE(waitUntil([&] { return window.find(each.after); }));
        EXPECT_EQ(backend.count(each.operation), 1);
    }
}

} // namespace
} // namespace lumvane::test
