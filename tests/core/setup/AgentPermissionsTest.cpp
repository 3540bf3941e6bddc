/*
 * Checks how the helper's answer is read, first from plain text and then by running the built
 * helper with and without a display that it can reach.
 */
#include "core/setup/AgentPermissions.h"

#include "base/Subprocess.h"
#include "support/PrivateRuntime.h"
#include "support/Test.h"

#include <QLocalServer>

namespace lumvane::test {
namespace {

const QString helper = buildPath("Lumvane/bin/lumvane-permissions");

TEST(AgentPermissions, NeedsBothValuesFromTheHelper)
{
    EXPECT_EQ(AgentPermissions::parse("note\naccessibility=true screen=false\n"),
              (AgentPermissions{.screen = false, .accessibility = true}));
    // Both names have to be there as whole words with lower-case values: "offscreen=true" doesn't
    // count as screen.
    for (const char* output : {"screen=true", "accessibility=true screen=TRUE", "accessibility=true offscreen=true"})
        EXPECT_FALSE(AgentPermissions::parse(output)) << output;
}

TEST(AgentPermissions, FollowWhetherTheRuntimeReachesADisplay)
{
    const PrivateRuntime runtime;
    auto environment = processEnvironment();
    // Without DISPLAY no X server can answer, and nothing listens yet on the socket that
    // WAYLAND_DISPLAY names.
    environment.remove("DISPLAY");
    environment["WAYLAND_DISPLAY"] = "display";
    EXPECT_EQ(AgentPermissions::read(AgentPermissions::Kind::screen, environment, helper), AgentPermissions{});

    QLocalServer compositor;
    ASSERT_TRUE(compositor.listen(environment["XDG_RUNTIME_DIR"] + "/display"));
    EXPECT_EQ(AgentPermissions::read({}, environment, helper), (AgentPermissions{true, true}));
    // A helper that can't run gives no value, which differs from two refusals.
    EXPECT_FALSE(AgentPermissions::read({}, environment, inHome("no-helper")));
}

TEST(AgentPermissions, TheHelperReachesAnXServer)
{
    // With -a, xvfb-run picks a free server number, so a running server doesn't get in the way.
    EXPECT_EQ(Subprocess::run("/usr/bin/xvfb-run", {"-a", helper}).stdout, "accessibility=true screen=true\n");
}

} // namespace
} // namespace lumvane::test
