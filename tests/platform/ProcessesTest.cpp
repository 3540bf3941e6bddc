/*
 * Starts real shells on terminals and compares what Processes reports about their pids with what
 * the shells were given. One shell has names and values that are hard to parse, two differ in how
 * busy they are, and one has exited. Each running shell prints "ready" first, so that nothing is
 * read before it has set itself up.
 */
#include "platform/Processes.h"

#include "base/Dates.h"
#include "support/TerminalProcess.h"
#include "support/Test.h"

#include <unistd.h>

namespace lumvane::test {
namespace {

TEST(Processes, DescribeAProcessWithAnAwkwardName)
{
    // The name contains ") Z (", which looks like the end of the name and a zombie's state in
    // /proc's stat line. MARKX comes before MARK to catch a match by prefix, \377 is not valid
    // UTF-8, and OTHER=argument is an argument that must not pass for a variable.
    TerminalProcess process(R"sh(cd; ln -s /bin/sh 'a) Z (b'; export MARKX=no MARK=$(printf 'a=\377')
                               exec './a) Z (b' -c 'tty; echo ready; read x' '' OTHER=argument)sh");
    ASSERT_TRUE(process.waitForOutput("ready"));
    const auto pid = process.pid();

    EXPECT_TRUE(Processes::isAlive(pid));
    EXPECT_TRUE(Processes::all().contains(pid));
    EXPECT_EQ(Processes::name(pid), "a) Z (b");
    EXPECT_EQ(Processes::arguments(pid),
              (QStringList{"./a) Z (b", "-c", "tty; echo ready; read x", "", "OTHER=argument"}));
    EXPECT_EQ(Processes::environment("MARK", pid), "a=\uFFFD");
    EXPECT_EQ(Processes::environment("OTHER", pid), std::nullopt);
    EXPECT_EQ(Processes::cwd(pid), qEnvironmentVariable("HOME"));
    // The shell's first output is tty's line, which the terminal ends with "\r\n", so the cut is
    // at '\r'.
    EXPECT_EQ(Processes::tty(pid), QString(process.output().split('\r').first()));
    // The limit counts the process itself: 2 gives the shell and this test, its parent.
    EXPECT_EQ(Processes::ancestors(pid, 2), (QList{pid, ::getpid()}));
    // Even with room for 32 entries the chain leaves out process 1.
    EXPECT_FALSE(Processes::ancestors(pid, 32).contains(1));
    EXPECT_NEAR(Dates::secondsBetween(Processes::started(pid).value(), Dates::now()), 0, 60);
}

// A process that never rests wants the processors all the while, also while it waits for one; one that waits for input
// wants next to nothing of them.
TEST(Processes, TellTheTimeThatAProcessWantedOfTheProcessors)
{
    TerminalProcess spinning("echo ready; while :; do :; done");
    TerminalProcess resting("echo ready; read x");
    ASSERT_TRUE(spinning.waitForOutput("ready") && resting.waitForOutput("ready"));
    const auto wanted = [](const TerminalProcess& process) { return Processes::wantedTime(process.pid()).value(); };
    const auto spinningBefore = wanted(spinning);
    const auto restingBefore = wanted(resting);
    // Differences are compared, so the time that each shell took to start doesn't count.
    ASSERT_TRUE(waitUntil([&] { return wanted(spinning) - spinningBefore >= 500ms; }));
    EXPECT_LT(wanted(resting) - restingBefore, 100ms);
}

TEST(Processes, CountAZombieAsGone)
{
    TerminalProcess process("exit");
    ASSERT_TRUE(waitUntil([&] { return !Processes::isAlive(process.pid()); }));
    EXPECT_FALSE(Processes::started(process.pid()));
    EXPECT_FALSE(Processes::arguments(process.pid()));
    EXPECT_FALSE(Processes::name(process.pid()));
    EXPECT_FALSE(Processes::cwd(process.pid()));
    EXPECT_FALSE(Processes::parent(process.pid()));
    EXPECT_FALSE(Processes::wantedTime(process.pid()));
    // The list begins with the pid that was asked for, even when its parent can't be told.
    EXPECT_EQ(Processes::ancestors(process.pid(), 32), QList{process.pid()});
    // To kill(), 0 and -1 mean a group and all processes, so a bare probe with them would succeed.
    EXPECT_FALSE(Processes::isAlive(0));
    EXPECT_FALSE(Processes::isAlive(-1));
}

} // namespace
} // namespace lumvane::test
