/*
 * Pins the choice between the app, the welcome and waiting, made from two flags, the runtime's
 * phase and a list of optional names.
 */
#include "core/setup/FirstRun.h"

#include "support/Test.h"

namespace lumvane::test {
namespace {

TEST(FirstRun, WelcomesOnlyAnInstallationThatWasNeverUsed)
{
    using enum FirstRun::Decision;
    using FirstRun::decide;
    using Phase = RuntimeStore::Phase;
    EXPECT_EQ(decide(true, false, Phase::starting, {}), app);
    EXPECT_EQ(decide(false, true, Phase::missing, {}), app);
    EXPECT_EQ(decide(false, false, Phase::installing, {}), pending);
    // While the runtime is missing, a name in the list doesn't count as use.
    EXPECT_EQ(decide(false, false, Phase::missing, {"claude"}), welcome);
    EXPECT_EQ(decide(false, false, {Phase::failed, "It broke."}, {}), app);
    // Once it is ready, the setup's own names still lead to the welcome, but an entry without a
    // name counts as use.
    EXPECT_EQ(decide(false, false, Phase::ready, {"lumvane-setup", "lumvane-setup-2"}), welcome);
    EXPECT_EQ(decide(false, false, Phase::ready, {"lumvane-setup", std::nullopt}), app);
}

} // namespace
} // namespace lumvane::test
