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
    const auto cache = environmentValue("LUMVANE_TEST_AGENTS");
    if (!cache)
        GTEST_SKIP() << "Needs the real agents: scripts/test --agents";

    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());
    auto environment = processEnvironment();
    environment["AGENTS_CACHE"] = *cache;
    environment["PATH"] = "/usr/local/bin:/usr/bin:/bin";

    const auto command =
        QStringList{"env"} + passedVariables() + QStringList{Paths::resolved("/proc/self/exe"), filter};
    const auto output = Subprocess::run(sourcePath("tests/support/agents/with-agents"), command,
                                        {.environment = environment, .timeout = 280s});
    EXPECT_EQ(output.status, 0) << output.stdout << output.stderr;
}

} // namespace lumvane::test
