/*
 * Checks that a test program leaves no process running, however it ends. TestEnding starts this
 * same executable again with just the disabled test selected, and the two share a file of process
 * IDs whose path travels in the environment. The inner test writes one ID per line and then
 * "ready"; the outer one ends it if needed and waits for those processes to go.
 */
#include "base/Lists.h"
#include "base/Paths.h"
#include "support/ProcessTree.h"
#include "support/RuntimeFixture.h"
#include "support/RuntimeServers.h"
#include "support/Test.h"

#include <QFile>
#include <QProcess>

#include <csignal>

namespace lumvane::test {
namespace {

constexpr auto endingVariable = "LUMVANE_TEST_ENDING";
// The shell script in the disabled test spells this name out, so a rename must reach it too.
constexpr auto pidsVariable = "LUMVANE_TEST_PIDS";

QStringList linesOf(const QString& path)
{
    QFile file(path);
    // The outer test polls before the file exists, so a file that can't be opened counts as having
    // no lines yet.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void appendLine(const QString& path, const QString& line)
{
    // The file is closed on return, which writes the line out, so it survives an abort() right
    // after.
    QFile file(path);
    if (!file.open(QIODevice::Append))
        throw Failure("Couldn't write to " + path + ".");
    file.write(line.toUtf8() + '\n');
}

// Run by the tests below in a test program of its own. It starts a runtime with a terminal whose program leaves one
// of its own session behind, writes down their processes, then ends as it is told.
TEST(ATestThatLeaves, DISABLED_ARuntimeAndItsTerminalsRunning)
{
    const QString pids = qEnvironmentVariable(pidsVariable);
    RuntimeFixture runtime;
    // exec keeps the process ID, so the number that each shell writes is that of its later sleep.
    // setsid puts the second one into another session, out of reach of a hangup of the terminal.
    runtime.run(R"(echo $$ >> "$LUMVANE_TEST_PIDS"
setsid sh -c 'echo $$ >> "$LUMVANE_TEST_PIDS"; exec sleep 600' &
exec sleep 600)");
    // Both shells must have written before the servers are added, or "ready" could come ahead of
    // an ID.
    ASSERT_TRUE(waitUntil([&] { return linesOf(pids).size() == 2; }));
    for (const auto& [place, server] : runtimeServers(qgetenv("XDG_RUNTIME_DIR").toStdString()))
        appendLine(pids, QString::number(server));
    appendLine(pids, "ready");

    const QString ending = qEnvironmentVariable(endingVariable);
    if (ending == "crash")
        std::abort();
    // The wait can't succeed; it holds the test open for the signal from outside.
    if (ending == "wait")
        (void)waitUntil([] { return false; }, 300s);
    FAIL() << "A failed assertion leaves the test here.";
}

struct Ending {
    const char* name;
    const char* how;
    // Sent to the test program once its processes run; SIGKILL stands for ctest's kill of its process tree.
    int signal;
};

// GoogleTest finds this by its name and prints it for the parameter in place of raw bytes.
void PrintTo(const Ending& ending, std::ostream* stream)
{
    *stream << ending.name;
}

class TestEnding : public testing::TestWithParam<Ending> { };

TEST_P(TestEnding, LeavesNoProcessThatTheTestStartedRunning)
{
    const QString pids = inHome("pids");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(endingVariable, GetParam().how);
    environment.insert(pidsVariable, pids);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(Paths::resolved("/proc/self/exe"),
                  {"--gtest_filter=ATestThatLeaves.*", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(program.waitForStarted());

    // Also stops when the program has ended, so an early death doesn't use up the minute.
    const bool ready =
        waitUntil([&] { return linesOf(pids).contains("ready") || program.state() == QProcess::NotRunning; }, 60s);
    // SIGKILL can't be caught, so in this case the test program gets no chance to clean up.
    if (GetParam().signal == SIGKILL)
        killProcessTree(pid_t(program.processId()));
    else if (GetParam().signal != 0)
        ::kill(pid_t(program.processId()), GetParam().signal);
    ASSERT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 60s));
    const QString output = QString::fromUtf8(program.readAll());
    ASSERT_TRUE(ready) << output;

    const QStringList lines = linesOf(pids);
    ASSERT_TRUE(lines.contains("ready")) << "the test ended before it had started all its processes:\n" << output;
    QList<pid_t> started;
    for (const QString& line : lines.sliced(0, lines.indexOf("ready")))
        started << pid_t(line.toInt());
    // The terminal's shell, the process in its own session and one runtime server.
    ASSERT_EQ(started.size(), 3) << output;
    // Looks afresh on each call, since the processes may need a moment to end.
    const auto running = [&] { return Lists::filtered(started, isRunning); };
    EXPECT_TRUE(waitUntil([&] { return running().isEmpty(); }, 10s)) << running().size() << " still run after:\n"
                                                                     << output;
    // After a failure the leftovers would otherwise sleep on for up to ten minutes.
    for (const pid_t pid : running())
        killProcessTree(pid);
}

INSTANTIATE_TEST_SUITE_P(, TestEnding,
                         testing::Values(Ending{"AfterAFailedAssertion", "fail", 0}, Ending{"AfterACrash", "crash", 0},
                                         Ending{"WhenAskedToEnd", "wait", SIGTERM},
                                         Ending{"WhenCtestKillsItForTakingTooLong", "wait", SIGKILL}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lumvane::test
