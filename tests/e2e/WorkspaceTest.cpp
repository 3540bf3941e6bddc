#include "e2e/RealWindow.h"

#include "app/roles/Navigation.h"
#include "core/cloud/CloudStore.h"
#include "support/StandInBackend.h"
#include "support/backend/Wire.h"

#include <QPointer>

namespace lumvane::test {
namespace {

// The backend counts, holds and answers requests under this name, so these calls have to use the
// same string to meet.
const char* const chatPost = "api/app/town/messages";

// Members are built in the order they are declared, and the store reference is taken from the
// window, so it has to come after it. The constructor body runs last, when the backend can be put
// to use before the sign-in that needs it.
struct Workspace : testing::Test {
    Workspace()
    {
        backend.use();
        await(store.signIn(StandInBackend::email, StandInBackend::password));
    }

    // Counts from the requests already made: with 5 seen and 2 more wanted, it waits for 7. It
    // returns void because a fatal assert needs that, and a timeout ends this helper, not the
    // calling test.
    void waitForPolls(const QString& operation, int more)
    {
        const qsizetype wanted = backend.count(operation) + more;
        ASSERT_TRUE(waitUntil([&] { return backend.count(operation) >= wanted; }));
    }

    void saveScreenshots(const QString& name)
    {
        window.saveScreenshots(name);
        // The size is read before the narrow shot and put back after it, so the steps that follow
        // see the same layout as before.
        const QSize size = window.window()->size();
        window.resize(820, 540);
        window.saveScreenshots(name + "-narrow");
        window.resize(size.width(), size.height());
    }

    StandInBackend backend;
    RealWindow window;
    cloud::CloudStore& store = window.model().cloud();
};

TEST_F(Workspace, AHalfTypedCodeSurvivesPollsAndTheRightOnePairs)
{
    window.press(Command::addAgents);
    ASSERT_TRUE(
        window.comesToShow("Pick one. Lumvane adds it to your personal workspace and hands it the setup prompt."));
    saveScreenshots("add-agents");
    window.click("Add Hermes Agent");
    ASSERT_TRUE(window.comesToShow("new-computer asks to pair as Hermes Agent"));

    window.click("Pairing code");
    window.type("abcd-");
    // Two more polls pass while only half the code is typed. A poll that reset the field would
    // lose "abcd-", and the full code expected below would never show.
    waitForPolls("agent_pairing", 2);
    EXPECT_FALSE(window.get("Approve")->isEnabled());
    window.type("efgx");
    EXPECT_TRUE(window.comesToShow("abcd-efgx"));
    window.press("Return");
    ASSERT_TRUE(window.comesToShow("That code doesn't match. 2 tries left."));
    saveScreenshots("pairing");

    // Replacing the last letter turns abcd-efgx into abcd-efgh, so the field must still hold the
    // refused code.
    window.press("BackSpace");
    window.type("h");
    window.click("Approve");
    EXPECT_TRUE(window.comesToShow("Paired with new-computer."));
    EXPECT_TRUE(window.comesToShow("Hermes Agent checked in."));
    window.click("Show prompt");
    window.saveScreenshots("paired");
    window.press("Escape");
    EXPECT_TRUE(window.comesToShow("Hermes Agent"));
    EXPECT_FALSE(window.model().navigation().showAddAgents.value());
}

TEST_F(Workspace, ADoubleReturnRunsOneSessionAndOpensIt)
{
    window.model().navigation().setRunOn(store.computers().first());
    window.click("Ship the new checkout");
    window.click("Supervised");
    window.click("Which tool runs it");
    window.choose("Codex");
    window.click("Write the migration guide");
    window.type("Keep it short");
    saveScreenshots("run-session");

    // Holding the request keeps the first Return unanswered while the second arrives. Without the
    // hold, a quick reply could open the session first and the double press would prove nothing.
    backend.hold("request_machine_session");
    window.press("Return Return");
    ASSERT_TRUE(waitUntil([&] { return backend.count("request_machine_session") > 0; }));
    backend.release("request_machine_session");
    ASSERT_TRUE(window.comesToShow("Cancel session") && window.comesToShow("Keep it short"));

    // Counted only after the session page has opened, and fatal, since the next line reads the
    // first request.
    ASSERT_EQ(backend.count("request_machine_session"), 1);
    const QJsonObject sent = backend.requests("request_machine_session").first().body;
    EXPECT_EQ(sent["p_task"].toString(), "E0000000-0000-4000-8000-000000000003");
    EXPECT_EQ(sent["p_runtime"].toString(), "codex");
    EXPECT_EQ(sent["p_note"].toString(), "Keep it short");
    EXPECT_TRUE(sent["p_supervised"].toBool());
    EXPECT_TRUE(window.model().navigation().shows(Selection::session(store.computers().first().sessions.first().id)));
    EXPECT_FALSE(window.model().navigation().runOn());
}

TEST_F(Workspace, NoPageOfAWorkspaceOutlivesLeavingIt)
{
    // A page to open, the text that proves it is open, and further texts that must be gone once it
    // is left.
    struct Visit {
        std::function<void()> open;
        QString shows;
        QStringList gone;
    };
    const QList<Visit> visits{
        {[&] { window.click("Juniper"); }, "Reviewing the checkout redesign", {"Keeps the release on track"}},
        {[&] { window.click("studio"); }, "fix-login", {"Linked with lumvane up · Lumvane CLI 0.9.4", "CODING TOOLS"}},
        {[&] {
             window.model().navigation().setRunOn(store.computers().first());
             window.click("Ship the new checkout");
             window.type("Keep it short");
         },
         "Keep it short",
         {"Run a session on studio", "Write the migration guide", "Ship the new checkout"}},
        {[&] { window.press(Command::chat); }, "I left the details on the task.", {"Workspace settings"}},
    };
    // Each way of leaving is tried on each visit, so 3 leavings and 4 visits make 12 runs.
    const QList<std::pair<QString, std::function<void()>>> leavings{
        {"switching", [&] { store.setWorkspaceID(store.workspaces().last().id); }},
        {"signing out", [&] { await(store.signOut()); }},
        {"the session ending",
         [&] {
             // Both kinds of token have to go: with only the access tokens expired, the refresh
             // token could still fetch a new one and the session would live on.
             backend.expireAccessTokens();
             backend.revokeRefreshTokens();
             await(store.refresh());
         }},
    };
    // Kept as a copy from the signed-in start, because later runs may begin signed out or in the
    // other workspace.
    const Uuid personal = store.workspaces().first().id;
    for (const auto& [leaving, leave] : leavings) {
        for (const Visit& visit : visits) {
            SCOPED_TRACE(visit.shows + ", then " + leaving);
            if (!store.signedIn())
                await(store.signIn(StandInBackend::email, StandInBackend::password));
            store.setWorkspaceID(personal);
            // One visit takes the first computer from this list, which must not be empty by then.
            ASSERT_TRUE(waitUntil([&] { return !store.computers().isEmpty(); }));
            visit.open();
            ASSERT_TRUE(window.comesToShow(visit.shows));

            leave();
            EXPECT_TRUE(window.comesToHide(visit.shows));
            // These are checked without waiting, so they must have left by the time the page's
            // main text has.
            for (const QString& text : visit.gone)
                EXPECT_FALSE(window.shows(text)) << text.toStdString();
            EXPECT_FALSE(window.model().navigation().runOn());
        }
    }
    window.saveScreenshots("left-signed-out");
}

TEST_F(Workspace, TheChatKeepsItsMessagesThroughAnOutageQuietly)
{
    const QString down = "The service is down.";
    // Counts the message across the window, so a second copy, say in the chat, would make it 2 and
    // fail the wait below.
    const auto mentions = [&] { return window.texts().count(down); };
    window.press(Command::chat);
    ASSERT_TRUE(window.comesToShow("I left the details on the task."));

    // Once the chat has loaded, a failed reload leaves it as it was: only the sidebar tells of the outage.
    for (int poll = 0; poll < 3; ++poll)
        backend.answer("my_agents", 503, R"({"message": "The service is down."})");
    ASSERT_TRUE(waitUntil([&] {
        await(store.refresh());
        return mentions() == 1;
    }));
    EXPECT_TRUE(window.shows("I left the details on the task."));
    window.saveScreenshots("chat-outage");

    // Nothing resets the backend here: recovery comes once the three failing answers are used up
    // and a refresh succeeds again.
    EXPECT_TRUE(waitUntil([&] {
        await(store.refresh());
        return mentions() == 0;
    }));
    EXPECT_TRUE(window.shows("I left the details on the task."));
}

TEST_F(Workspace, TheChatFollowsOthersKeepsAFailedDraftAndGoesWithItsWorkspace)
{
    const QString personal = "I left the details on the task.";
    const QString team = "The deploy is at four. Shout if you need longer.";
    window.press(Command::chat);
    ASSERT_TRUE(window.comesToShow(personal));
    window.click("Message everyone");
    window.type("Half a thought");
    saveScreenshots("chat");

    window.model().navigation().showChat(store.workspaces().last().id);
    ASSERT_TRUE(window.comesToShow(team));
    EXPECT_FALSE(window.shows(personal));
    EXPECT_FALSE(window.shows("Half a thought"));

    // A QPointer turns null when its widget is deleted, so the check after the new message shows
    // that the old one kept its widget and was not rebuilt.
    const QPointer<QWidget> first = window.get(team);
    backend.edit([](nlohmann::json& world) {
        auto& chat = world["workspaces"][1]["chat"];
        // This is a copy, which leaves the first message as it was and stays valid when the array
        // grows. The update replaces the id, body and time and keeps the other fields, and the
        // markup in the body must show as plain text.
        auto message = chat[0];
        message.update(
            {{"id", backend::newId()}, {"body", "<b>Ready</b> & *set*"}, {"created_at", backend::timestamp(-5)}});
        chat.push_back(message);
    });
    EXPECT_TRUE(window.comesToShow("<b>Ready</b> & *set*"));
    EXPECT_TRUE(first);

    backend.answer(chatPost, 500, R"({"message": "The chat is resting."})");
    window.click("Message the group chat");
    window.type(" On my way ");
    window.press("Return");
    EXPECT_TRUE(window.comesToShow("The chat is resting."));
    EXPECT_TRUE(window.shows(" On my way "));

    backend.hold(chatPost);
    window.press("Return Return");
    // The failed post already counts as 1, so more than 1 means the retry has arrived. The final
    // count of 2 then shows that the second Return sent nothing.
    ASSERT_TRUE(waitUntil([&] { return backend.count(chatPost) > 1; }));
    backend.release(chatPost);
    EXPECT_TRUE(window.comesToShow("On my way"));
    // The spaces tell the two apart: the message is shown trimmed, while the text with its spaces
    // was the draft, which must clear once the post succeeds.
    EXPECT_TRUE(window.comesToHide(" On my way "));
    EXPECT_EQ(backend.count(chatPost), 2);
    EXPECT_TRUE(waitUntil([&] { return window.get("Message the group chat")->hasFocus(); }));
    window.saveScreenshots("group-chat");

    await(store.signOut());
    EXPECT_TRUE(window.comesToShow("Sign in to read your chats"));
    EXPECT_FALSE(window.shows(team));
    EXPECT_FALSE(window.shows("Harbour team"));
    window.saveScreenshots("chat-signed-out");
    window.press(Command::addAgents);
    EXPECT_TRUE(window.comesToShow("Agents join a workspace, so sign in first."));
    window.saveScreenshots("add-agents-signed-out");
}

} // namespace
} // namespace lumvane::test
