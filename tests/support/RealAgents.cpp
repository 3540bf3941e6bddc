/*
 * Starts this test program a second time inside the rig of the real agents. The outer process
 * hands its own variables to `env` and runs the with-agents script; the inner one finds the
 * marking variable set, so a test that asks for the rig goes on with its body there instead of
 * starting itself again.
 */
#include "support/RealAgents.h"

#include "base/Paths.h"
#include "base/Subprocess.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

constexpr auto insideVariable = "LUMVANE_TEST_INSIDE_RIG";

// The rig scrubs the environment, so the tests' own variables go in by way of `env`.
QStringList passedVariables()
{
    QStringList assignments{QString(insideVariable) + "=1"};
    const auto environment = processEnvironment();
    for (const auto& [name, value] : environment.asKeyValueRange()) {
        if (Sandbox::keeps(name))
            assignments << name + "=" + value;
    }
    return assignments;
}

} // namespace

bool insideAgentRig()
{
    return environmentValue(insideVariable).has_value();
}

void rerunInsideAgentRig()
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());
    const auto output = runInsideAgentRig({filter}, 280s);
    // GTEST_SKIP returns from this function, so an empty output isn't dereferenced below.
    if (!output)
        GTEST_SKIP() << "Needs the real agents: scripts/test --agents";
    EXPECT_EQ(output->status, 0) << output->stdout << output->stderr;
}

std::optional<Subprocess::Output> runInsideAgentRig(const QStringList& arguments, Duration timeout)
{
    const auto cache = environmentValue("LUMVANE_TEST_AGENTS");
    if (!cache)
        return std::nullopt;
    auto environment = processEnvironment();
    environment["AGENTS_CACHE"] = *cache;
    environment["PATH"] = "/usr/local/bin:/usr/bin:/bin";
    // The link is resolved here, since /proc/self/exe read by `env` or the script would name that
    // program instead.
    const auto command =
        QStringList{"env"} + passedVariables() + QStringList{Paths::resolved("/proc/self/exe")} + arguments;
    return Subprocess::run(sourcePath("tests/support/agents/with-agents"), command,
                           {.environment = environment, .timeout = timeout});
}

} // namespace lumvane::test
