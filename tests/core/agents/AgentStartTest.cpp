/*
 * Starts small scripts as agents through a real runtime and reads their terminals, so planning,
 * git, the shell and the typed task are tested together. One test starts two agents from the same
 * repository; the other searches for a saved key after the agent has received it.
 */
#include "base/LumvaneHome.h"
#include "base/Subprocess.h"
#include "support/RuntimeFixture.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

TEST(AgentStart, TwoWorktreeAgentsStayApartAndOutliveAFailingSetup)
{
    const QString shop = makeRepository("shop");
    // Excluding the file here makes git ignore it without a commit, and an included file must be
    // ignored to be copied.
    writeInHome("shop/.git/info/exclude", ".env\n");
    writeInHome("shop/.worktreeinclude", ".env\n");
    writeInHome("shop/.env", "PORT=80");
    git(shop, {"config", "lumvane.setup", "false"});
    // The task is typed, so the script reads it from its input. cat then keeps the terminal open,
    // so the first agent still has its name when the second starts.
    scriptProgram("helper", R"sh(read -r task; echo "$task on $(git branch --show-current), $(cat .env)"; exec cat)sh");

    RuntimeFixture runtime;
    for (const QString name : {"helper", "helper-2"}) {
        const auto address =
            await(runtime.store.start({.argv = {"helper"}, .task = "Go", .worktree = true, .cwd = shop}));
        EXPECT_TRUE(runtime.waitForScreen(address, "Go on agent/" + name + ", PORT=80"));
        EXPECT_TRUE(runtime.waitForScreen(address, "Setup failed. Starting the agent anyway."));
        EXPECT_EQ(runtime.store.terminal(address)->cwd, LumvaneHome::path("worktrees/shop-" + name));
    }
}

TEST(AgentStart, ASavedKeyIsInNoRecordArgumentListOrFile)
{
    // A random key cannot turn up by chance, so a match below could only come from this run.
    const QString key = Uuid::random().lower();
    scriptProgram("helper", R"(echo "key: $KEY"; exec cat)");
    RuntimeFixture runtime;
    const auto address = await(runtime.store.start({.argv = {"helper"}, .secrets = {{"KEY", key}}}));
    // The searches below prove nothing unless the key did reach the agent, so the test stops here
    // if it did not.
    ASSERT_TRUE(runtime.waitForScreen(address, "key: " + key));

    EXPECT_FALSE(Json::compact(Json::encode(runtime.store.terminal(address))).contains(key.toUtf8()));
    // cat is still running, and -ww keeps ps from cutting long argument lists short.
    EXPECT_FALSE(Subprocess::run("/bin/ps", {"-eww", "-o", "args"}).stdout.contains(key));
    EXPECT_EQ(Subprocess::run("/bin/grep", {"-rlF", key, inHome("..")}).stdout, "");
}

} // namespace
} // namespace lumvane::test
