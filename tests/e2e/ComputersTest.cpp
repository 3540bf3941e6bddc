#include "e2e/RealWindow.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "base/Files.h"
#include "base/LumvaneHome.h"
#include "core/cloud/CloudStore.h"
#include "support/StandInBackend.h"

#include <nlohmann/json.hpp>

namespace lumvane::test {
namespace {

class Computers : public testing::Test {
protected:
    Computers()
    {
        backend.use();
        await(window.model().cloud().signIn(StandInBackend::email, StandInBackend::password));
    }

    // Also runs after the test that signs out in its own body, where it is a second sign-out.
    ~Computers() override { await(window.model().cloud().signOut()); }

    // Takes the pictures at the present size and again at 820 by 600, then restores the first size
    // so that the steps after it run in the layout they began with.
    void saveWideAndNarrow(const QString& name) const
    {
        const QSize size = window.window()->size();
        window.saveScreenshots(name);
        window.resize(820, 600);
        window.saveScreenshots(name + "-narrow");
        window.resize(size.width(), size.height());
    }

    StandInBackend backend;
    RealWindow window;
};

TEST_F(Computers, AToolIsUpdatedAndABlockedAgentAnswered)
{
    window.click("studio");
    ASSERT_TRUE(window.comesToShow("fix-login") && window.comesToShow("OpenCode"));
    saveWideAndNarrow("computer");
    window.click("Update to 2.1.12");
    EXPECT_TRUE(window.comesToShow("Claude Code is now 2.1.12, from 2.1.9."));
    ASSERT_TRUE(window.comesToHide("Update to 2.1.12"));

    const QString question = "Do you want to run npm test?\n  1. Yes\n  2. No\n";
    window.click("fix-login");
    ASSERT_TRUE(window.comesToShow(question));
    window.hover("End");
    saveWideAndNarrow("live-agent");
    window.click("Yes");
    // The answer is added to the same text as the question: pressing Yes shows up as "y" below it,
    // not as the option's number.
    EXPECT_TRUE(window.comesToShow(question + "> y\n"));
    EXPECT_TRUE(window.shows("Pressed Yes."));
    EXPECT_FALSE(window.shows("It is waiting on you. Answer:"));
}

TEST_F(Computers, TheModelsComeIntoSightAndASignInOpensItsTerminal)
{
    const Uuid studio = window.model().cloud().computers().first().id;
    // Gives this machine studio's id, so that the program takes studio for the computer it is
    // running on and the sign-in can happen here.
    Files::write(LumvaneHome::path("config.json"), R"({"machine": {"id": ")" + studio.lower().toUtf8() + "\"}}");
    // Edited before the page is opened, so the page loads this command. It waits for input, which
    // keeps its terminal open.
    backend.edit([](nlohmann::json& world) { world["computer"]["tools"][2]["sign_in"]["command"] = "cat  -u"; });
    window.click("studio");
    window.click("Model");
    // The row can exist while it is scrolled out of sight; its visible region is empty until the
    // click on Model brings it into view.
    EXPECT_TRUE(waitUntil([&] { return !window.get("local/tiny")->visibleRegion().isEmpty(); }));

    window.click("Sign In Here");
    EXPECT_TRUE(waitUntil([&] { return window.model().navigation().selectedTerminal().has_value(); }));
    EXPECT_EQ(window.model().actions().notice.value(), std::nullopt);
}

TEST_F(Computers, BothPagesSayThatTheBackendIsDownAndRecover)
{
    const QString down = "The service is down.";
    // The computer's page is expected to show the failure in two places, so its operation fails
    // twice. The session's operation fails once, and that page recovers without a click.
    for (const char* operation : {"my_machine_session", "my_computer_agents", "my_computer_agents"})
        backend.answer(operation, 503, R"({"message": "The service is down."})");
    window.model().navigation().show(Selection::session(*Uuid::parse("20000000-0000-4000-8000-000000000002")));
    ASSERT_TRUE(window.comesToShow(down));
    ASSERT_TRUE(window.comesToShow("Run again") && window.comesToHide(down));

    window.click("Back");
    ASSERT_TRUE(waitUntil([&] { return window.texts().count(down) == 2; }));
    // The held reply keeps the page at "Checking" while Refresh is pressed again; that second
    // press must not keep the lists from coming back.
    backend.hold("my_computer_agents");
    window.click("Refresh");
    ASSERT_TRUE(window.comesToShow("Checking"));
    window.click("Refresh");
    backend.release("my_computer_agents");
    EXPECT_TRUE(window.comesToShow("fix-login") && window.comesToShow("OpenCode") && window.comesToHide(down));
}

TEST_F(Computers, AnotherComputerShowsNoneOfTheLastOnesAgents)
{
    backend.edit([](nlohmann::json& world) { world["workspaces"][0]["machines"][1]["online"] = true; });
    // The store learns of the edit only by asking again, so each turn of the wait refreshes it
    // first.
    ASSERT_TRUE(waitUntil([&] {
        await(window.model().cloud().refresh());
        return window.model().cloud().computers().last().online;
    }));
    window.click("studio");
    window.click("fix-login");
    ASSERT_TRUE(window.comesToShow("End"));

    // Holding the reply stops the page in between: it already names build-server but knows none of
    // its agents, which is when studio's could still be showing.
    backend.hold("my_computer_agents");
    window.click("build-server");
    ASSERT_TRUE(window.comesToShow("Asking build-server…"));
    EXPECT_FALSE(window.shows("fix-login") || window.shows("End") || window.shows("OpenCode"));
    // Lets the request finish before the fixture signs out.
    backend.release("my_computer_agents");
}

TEST_F(Computers, ASupervisedCallIsAllowedAndTheSessionGoesWithItsWorkspace)
{
    window.model().navigation().show(Selection::session(*Uuid::parse("20000000-0000-4000-8000-000000000001")));
    ASSERT_TRUE(window.comesToShow("npm test -- payments") && window.comesToShow("TRANSCRIPT"));
    saveWideAndNarrow("cloud-session");
    window.click("Allow");
    ASSERT_TRUE(window.comesToHide("WAITING FOR YOU"));
    EXPECT_EQ(backend.requests("answer_tool_call").at(0).body["p_allow"], true);

    cloud::CloudStore& store = window.model().cloud();
    // The session belongs to the workspace that was chosen until now, so choosing another must
    // take its page away.
    store.setWorkspaceID(store.workspaces().last().id);
    EXPECT_TRUE(window.comesToHide("TRANSCRIPT"));
}

TEST_F(Computers, SigningOutClosesASessionPage)
{
    window.model().navigation().show(Selection::session(*Uuid::parse("20000000-0000-4000-8000-000000000001")));
    ASSERT_TRUE(window.comesToShow("TRANSCRIPT"));
    await(window.model().cloud().signOut());
    EXPECT_TRUE(window.comesToHide("TRANSCRIPT"));
    // The texts are joined so that the computer's name is also found inside a longer line.
    EXPECT_FALSE(window.find("Cancel session") || window.texts().join(' ').contains("studio"));
    window.saveScreenshots("session-signed-out");
}

TEST_F(Computers, ALongTranscriptLoadsInPagesAndThenRequestsStop)
{
    backend.edit([](nlohmann::json& world) {
        for (int seq = 1; seq <= 450; ++seq)
            world["sessions"][2]["events"].push_back({{"seq", seq}, {"role", "tool"}, {"text", std::to_string(seq)}});
    });
    window.model().navigation().show(Selection::session(*Uuid::parse("20000000-0000-4000-8000-000000000003")));
    // The 450 added events are too many for one reply, and the whole transcript takes three
    // requests.
    ASSERT_TRUE(waitUntil([&] { return backend.count("my_machine_session_transcript") == 3; }));
    // A wait that is meant to fail: it gives the page four seconds to ask for the session again,
    // so a passing run spends all of them here. The count after it shows that no fourth page was
    // asked for either.
    EXPECT_FALSE(waitUntil([&] { return backend.count("my_machine_session") > 1; }, 4s));
    EXPECT_EQ(backend.count("my_machine_session_transcript"), 3);
    EXPECT_TRUE(window.shows("2"));
    EXPECT_FALSE(window.shows("450")) << "rows out of sight are not built";

    window.click("Back");
    EXPECT_TRUE(window.comesToShow("CODING TOOLS"));
}

} // namespace
} // namespace lumvane::test
