/*
 * Drives the first-run welcome page through a real window and checks what the app keeps
 * afterwards. Each test first prepares the home folder, the scripted program or the window's
 * options, then clicks by visible text and waits for the page to follow. Fatal asserts mostly
 * guard the waits that later clicks depend on, and the stores behind the window are read once the
 * page has settled.
 */
#include "app/approvals/ApprovalStore.h"
#include "app/roles/Navigation.h"
#include "app/roles/WelcomeFlow.h"
#include "app/tools/ToolsStore.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Settings.h"
#include "core/hooks/HookRun.h"
#include "e2e/RealWindow.h"

namespace lumvane::test {
namespace {

// Each transcript is one JSON line whose cwd ties it to the new repository. Ids are the name plus
// a counter, so orchard with 3 gives orchard0, orchard1 and orchard2, and a second call with the
// same name would write to the same paths.
QString projectWithHistory(const QString& name, int conversations)
{
    const QString folder = makeRepository("src/" + name);
    for (int count = 0; count < conversations; ++count) {
        const QString id = name + QString::number(count);
        const QJsonObject line{
            {"type", "user"}, {"cwd", folder}, {"entrypoint", "cli"}, {"sessionId", id}, {"lastPrompt", "Mend it"}};
        writeInHome(".claude/projects/" + name + u'/' + id + ".jsonl", Json::compact(line) + '\n');
    }
    return folder;
}

TEST(Welcome, InstallsTheRuntimeAndImportsProjectsOnce)
{
    scriptProgram("claude", R"([ "$1" = --version ] && echo 2.1.4 || echo '{"loggedIn": true}')");
    const QString orchard = projectWithHistory("orchard", 3);
    const QString harbour = projectWithHistory("harbour", 1);
    projectWithHistory("sketches", 2);
    RealWindow window({.firstRun = true, .runtimeInstalled = false});
    ASSERT_TRUE(window.comesToShow("Ready"));
    ASSERT_TRUE(waitUntil([&] { return window.get("Start")->isEnabled(); }));
    EXPECT_FALSE(window.shows("Start without a tool"));
    window.saveScreenshots("welcome");

    window.click("Add more tools");
    window.click("Find my projects");
    ASSERT_TRUE(window.comesToShow("Import 1 project and 3 sessions"));
    // The offer of 1 project and 3 sessions matches orchard alone. Clicking harbour adds the
    // second project, and sketches is left out on purpose for the later import.
    window.click("Review all 3");
    window.click("harbour");
    window.saveScreenshots("welcome-import");
    window.click("Import 2 projects and start");
    ASSERT_TRUE(window.comesToHide("Welcome to Lumvane"));
    // The order is free but an extra element fails the match, so this also proves that sketches
    // was not imported.
    EXPECT_THAT(window.model().tools().projects(), testing::UnorderedElementsAre(orchard, harbour));
    EXPECT_EQ(window.model().navigation().mode(), Navigation::Mode::newSession);
    EXPECT_TRUE(window.comesToShow("harbour")); // in the sidebar
    EXPECT_TRUE(window.comesToShow("orchard"));

    window.restart();
    EXPECT_EQ(window.model().welcome().stage.value(), WelcomeFlow::Stage::app);
    window.press(Command::codingTools);
    ASSERT_TRUE(window.comesToShow("2 projects in the sidebar"));
    ASSERT_TRUE(window.comesToShow("Ready"));
    window.click("Find more");
    // Three projects were found and two are in already, which leaves 1. It starts unselected, so
    // Import stays disabled until it is picked.
    ASSERT_TRUE(window.comesToShow("Review all 1"));
    EXPECT_FALSE(window.get("Import")->isEnabled());
    window.click("Import projects");
    window.click("Import");
    EXPECT_TRUE(window.comesToShow("3 projects in the sidebar"));
}

TEST(Welcome, LetsTheUserInWithNoToolAndAfterAFailedInstall)
{
    RealWindow::Options options{.firstRun = true, .runtimeInstalled = false};
    bool reachable = false;
    // The callback reads the flag by reference whenever it is called, so setting it to true
    // changes what the retry gets. The flag is declared before the window so that it outlives it.
    options.runtime.archive = [&] {
        return reachable ? PrivateRuntime::archive() : RuntimeInstall::Archive{QUrl::fromLocalFile(inHome("none")), {}};
    };
    RealWindow window(options);
    ASSERT_TRUE(window.comesToShow("Try again"));
    ASSERT_TRUE(window.comesToShow("Start without a tool"));
    EXPECT_FALSE(window.shows("Projects"));
    EXPECT_FALSE(window.get("Install Codex")->isEnabled());
    window.resize(900, 560);
    window.hover("Try again");
    window.saveScreenshots("welcome-failed");

    reachable = true;
    window.click("Try again");
    ASSERT_TRUE(window.comesToShow("Set up one tool to start."));
    EXPECT_FALSE(window.get("Start")->isEnabled());
    window.click("Start without a tool");
    EXPECT_TRUE(window.comesToHide("Welcome to Lumvane"));
    EXPECT_TRUE(settings().onboardingCompletedAt());
}

TEST(Welcome, ARequestThatComesMeanwhileHasItsCard)
{
    RealWindow window({.firstRun = true});
    ASSERT_TRUE(window.comesToShow("Work with your team"));
    await(window.model().approvals().setEnabled(true));
    // The hook must not start before this file exists, or it could run with no listener to answer
    // it.
    ASSERT_TRUE(waitUntil([] { return Files::exists(Approvals::listeningURL()); }));
    auto hook = runHook(Approvals::scriptURL(),
                        R"({"session_id":"s1","tool_name":"Bash","tool_input":{"command":"make deploy"}})");
    ASSERT_TRUE(window.comesToShow("make deploy"));
    window.saveScreenshots("welcome-approval");
    window.hover("Allow");
    ASSERT_TRUE(waitUntil([&] { return window.get("Allow")->isEnabled(); }));
    window.click("Allow");
    // The hook's output carries the decision, so it is awaited only after the click that makes it.
    EXPECT_TRUE(await(std::move(hook)).stdout.contains(R"("behavior":"allow")"));
    EXPECT_TRUE(window.shows("Work with your team"));
}

} // namespace
} // namespace lumvane::test
