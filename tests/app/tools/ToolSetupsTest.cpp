/*
 * Installs tools and signs in to them in terminals of the runtime, with scripts standing in for
 * npm and the tools. The outcome follows from what a tools check finds afterwards, not from the
 * install command's word or exit status. The tests wait for the first check before they run a
 * step.
 */
#include "app/tools/ToolSetups.h"

#include "support/Test.h"
#include "support/app/AppFixture.h"

namespace lumvane::test {
namespace {

using Step = ToolSetups::Setup::Step;

TEST(ToolSetups, AnInstallThatEndsDuringARefreshIsJudgedByTheNextOne)
{
    const QString pi = scriptProgram("pi", "echo model");
    // Moved aside, Pi counts as not installed until the npm script moves it back.
    QFile::rename(pi, inHome("packed"));
    // The install ends while a refresh that has already missed Pi waits for it in Claude Code's check.
    scriptProgram("npm",
                  R"([ "$1" = install ] || exit 1; touch ~/installing
        until [ -e ~/missed ]; do sleep 0.05; done; mv ~/packed )"
                      + pi.toUtf8() + "; touch ~/moved; exit 7");
    // The two scripts hand over in turn: npm writes installing and waits, Claude's check writes
    // missed and waits, then npm moves Pi into place, writes moved and exits with 7. That status
    // doesn't fail the install, as Pi is found afterwards.
    scriptProgram("claude",
                  "[ -e ~/installing -a -e ~/packed ] && touch ~/missed && until [ -e ~/moved ]; do sleep 0.05; done");
    AppFixture app;
    ToolSetups setups(app.model.runtime(), app.model.tools());
    ASSERT_TRUE(waitUntil([&] { return app.model.tools().checked(); }));

    setups.run(*CodingAgent::withID("pi"), Step::install);
    ASSERT_TRUE(waitUntil([&] { return setups.setup("pi").has_value(); }));
    // Pi lists no models until it is signed in, so the install goes on to the sign-in, which stays open.
    EXPECT_TRUE(waitUntil([&] { return setups.setup("pi") && setups.setup("pi")->step == Step::signIn; }));
}

TEST(ToolSetups, AnInstallThatSaysItWorkedButLeftNoToolFailsAndKeepsItsTerminal)
{
    scriptProgram("npm", R"([ "$1" = install ] || exit 1; echo 'added 1 package')");
    AppFixture app;
    ToolSetups setups(app.model.runtime(), app.model.tools());
    ASSERT_TRUE(waitUntil([&] { return app.model.tools().checked(); }));

    setups.run(*CodingAgent::withID("pi"), Step::install);
    ASSERT_TRUE(waitUntil([&] { return setups.setup("pi") && setups.setup("pi")->failed; }));
    EXPECT_TRUE(setups.setup("pi")->shown);
    EXPECT_EQ(setups.setup("pi")->step, Step::install);
    // The failed install's terminal stays until close() is called.
    EXPECT_EQ(app.model.runtime().terminals().size(), 1);

    setups.close("pi");
    EXPECT_TRUE(waitUntil([&] { return app.model.runtime().terminals().isEmpty(); }));
}

TEST(ToolSetups, ASignInClosesItselfOnceTheToolIsReady)
{
    // The login leaves ~/in, and from then on the status answers that the tool is signed in.
    scriptProgram("claude", R"([ "$2" = login ] && touch ~/in
        [ -e ~/in ] && echo '{"loggedIn": true}' || echo '{"loggedIn": false}')");
    scriptProgram("npm", "exit 1");
    AppFixture app;
    ToolSetups setups(app.model.runtime(), app.model.tools());
    ASSERT_TRUE(waitUntil([&] { return app.model.tools().checked(); }));

    setups.run(*CodingAgent::withID("claude"), Step::signIn);
    ASSERT_TRUE(waitUntil([&] { return setups.setup("claude").has_value(); }));
    EXPECT_TRUE(setups.setup("claude")->shown);
    EXPECT_TRUE(waitUntil([&] { return !setups.setup("claude") && app.model.runtime().terminals().isEmpty(); }));
    EXPECT_EQ(app.model.tools().ready().size(), 1);
}

TEST(ToolSetups, SaysWhyATerminalDidNotStart)
{
    scriptProgram("npm", "exit 1");
    // Plain stores without the fixture, so the runtime isn't connected and no terminal can start.
    RuntimeStore runtime;
    ToolsStore tools;
    ToolSetups setups(runtime, tools);
    ASSERT_TRUE(waitUntil([&] { return tools.checked(); }));
    setups.run(*CodingAgent::withID("pi"), Step::install);
    EXPECT_TRUE(waitUntil([&] { return setups.error("pi") == "The Lumvane Runtime isn't connected."; }));
    EXPECT_FALSE(setups.setup("pi"));
}

} // namespace
} // namespace lumvane::test
