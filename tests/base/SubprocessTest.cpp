/*
 * Runs small system programs through Subprocess and checks the status, output and environment that
 * come back. The parameterised tests send each call both through the blocking run and through
 * runAsync, and the rest set variables in this process and compare them with what
 * processEnvironment, a child or the login shell yields. For the login shell, some tests point
 * SHELL at bash or at a script that prints its own answer.
 */
#include "base/Subprocess.h"
#include "base/Files.h"
#include "base/LoginEnvironment.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

// Both ways of running must behave alike.
struct Running : testing::TestWithParam<bool> {
    static Subprocess::Output run(const QString& program, const QStringList& arguments,
                                  Subprocess::Options options = {})
    {
        return GetParam() ? await(Subprocess::runAsync(program, arguments, options))
                          : Subprocess::run(program, arguments, options);
    }
};

INSTANTIATE_TEST_SUITE_P(Subprocess, Running, testing::Bool());

TEST_P(Running, CollectsMuchFromBothStreams)
{
    // cat returns only when its input ends, so the script would hang on an open standard input.
    // Both streams then fill at once with far more than a pipe holds, so draining one before the
    // other would block the program.
    const auto output =
        run("/bin/sh", {"-c", "cat; head -c 10000000 /dev/zero >&2 & head -c 10000000 /dev/zero; wait; exit 3"});
    EXPECT_EQ(output.status, 3);
    EXPECT_EQ(output.stdout.size(), 10'000'000);
    EXPECT_EQ(output.stderr.size(), 10'000'000);
}

TEST_P(Running, EndsAProgramPastItsTimeOut)
{
    EXPECT_EQ(run("/bin/sleep", {"100"}, {.timeout = 1s}).status, 15);

    // The sleep inherits the ignored TERM, so that signal alone ends neither process, yet the
    // status still reads 15, TERM's number. The printed $! is the sleep's process ID.
    const auto stubborn = run("/bin/sh", {"-c", "trap '' TERM; sleep 100 & echo $!; wait"}, {.timeout = 1s});
    EXPECT_EQ(stubborn.status, 15);
    // Asks for cwd because a zombie keeps its folder in /proc.
    EXPECT_TRUE(waitUntil([&] { return !Files::exists("/proc/" + stubborn.stdout.trimmed() + "/cwd"); }));
}

TEST_P(Running, GivesTheProgramACleanStart)
{
    EXPECT_EQ(run("/usr/bin/env", {}, {.environment = Environment()}).stdout, "");
    // Were an ignored PIPE handed down, kill would do nothing and the status would be 0.
    EXPECT_EQ(run("/bin/sh", {"-c", "kill -PIPE $$"}).status, 13);
    EXPECT_EQ(run("/usr/bin/printf", {R"(a\377)"}).stdout, "a\uFFFD");
}

TEST_P(Running, FailsOnlyWhenItCannotStart)
{
    EXPECT_EQ(failureOf([] { run("/missing", {}); }), "Couldn't start /missing: No such file or directory.");
    EXPECT_EQ(failureOf([] { run("/bin/true", {}, {.cwd = "/missing"}); }),
              "Couldn't start /bin/true: the folder /missing doesn't exist.");
}

TEST(Subprocess, ProgramsKeepTheUsersValuesOfWhatWeSetForOurselves)
{
    qputenv("LUMVANE_OWN_SETTING", "the user's");
    setForThisProcess("LUMVANE_OWN_SETTING", "ours");
    // Had no value before, so for others it must be missing, not empty.
    setForThisProcess("LUMVANE_OWN_EXTRA", "ours");
    EXPECT_EQ(qgetenv("LUMVANE_OWN_SETTING"), "ours");

    const auto expectTheUsers = [](const Environment& environment) {
        EXPECT_EQ(environment.value("LUMVANE_OWN_SETTING"), "the user's");
        EXPECT_FALSE(environment.contains("LUMVANE_OWN_EXTRA"));
    };
    expectTheUsers(processEnvironment());
    expectTheUsers(LoginEnvironment::load());
    for (const bool async : {false, true}) {
        const auto output =
            async ? await(Subprocess::runAsync("/usr/bin/env", {})) : Subprocess::run("/usr/bin/env", {});
        EXPECT_TRUE(output.stdout.contains("LUMVANE_OWN_SETTING=the user's\n"));
        EXPECT_FALSE(output.stdout.contains("LUMVANE_OWN_EXTRA"));
    }
}

TEST(Subprocess, CancellingStopsTheProgram)
{
    const CancelToken token;
    auto task = Subprocess::runAsync("/bin/sleep", {"100"}, {}, token);
    token.cancel();
    EXPECT_THROW(await(std::move(task)), Cancelled);
}

TEST(LoginEnvironment, ReadsPastGreetingsAndCompletesThePath)
{
    qputenv("SHELL", "/bin/bash");
    // The quoted value holds a line break and an equals sign, so splitting the shell's output by
    // lines would break it.
    writeInHome(".profile", "echo Hello; export NOTE='a=1\nb' QX_SOCKET=x PATH=/usr/bin:/opt/homebrew/bin\n");
    const Environment environment = LoginEnvironment::load();
    EXPECT_EQ(environment.value("NOTE"), "a=1\nb");
    EXPECT_FALSE(environment.contains("QX_SOCKET"));
    EXPECT_EQ(environment.value("PATH"), "/usr/bin:/opt/homebrew/bin:" + inHome(".local/bin") + ":/usr/local/bin");
}

TEST(LoginEnvironment, TakesEachVariableUpToItsFirstEqualsSign)
{
    // Split at the zero bytes, this gives =x with an empty name, A==1, B without a sign, an empty
    // entry and HOME=h.
    qputenv("SHELL",
            scriptProgram("odd", R"(printf '__LUMVANE_ENV__=x\0A==1\0B\0\0HOME=h\0__LUMVANE_ENV__')").toUtf8());
    const Environment environment = LoginEnvironment::load();
    EXPECT_EQ(environment.value(""), "x");
    EXPECT_EQ(environment.value("A"), "=1");
    EXPECT_FALSE(environment.contains("B"));
    EXPECT_EQ(environment.value("HOME"), "h");
}

TEST(LoginEnvironment, FallsBackToOurOwnWithoutBothMarkers)
{
    // The closing marker is missing, so A=1 is dropped and HOME comes from this process.
    qputenv("SHELL", scriptProgram("odd", "printf '__LUMVANE_ENV__A=1'").toUtf8());
    const Environment environment = LoginEnvironment::load();
    EXPECT_FALSE(environment.contains("A"));
    EXPECT_EQ(environment.value("HOME"), inHome(""));
}

} // namespace
} // namespace lumvane::test
