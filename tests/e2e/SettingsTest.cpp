#include "base/Settings.h"
#include "app/ApprovalStore.h"
#include "app/KeepAwake.h"
#include "core/cloud/CloudStore.h"
#include "e2e/RealWindow.h"
#include "support/StandInBackend.h"
#include "ui/kit/Theme.h"

namespace lumvane::test {
namespace {

TEST(SettingsWindow, ChangesApplyAtOnceAndPersist)
{
    RealWindow window;
    window.press(Command::settings);
    ASSERT_TRUE(window.comesToShow("Terminal text size: 13"));
    window.saveScreenshots("settings-top");
    EXPECT_FALSE(window.get("Take sessions from your workspace")->isEnabled());
    window.click("Theme");
    window.choose("Dark");
    EXPECT_TRUE(waitUntil(Theme::isDark));
    window.click("Increase Terminal text size");
    window.click("Answer permission prompts in Lumvane");
    EXPECT_TRUE(window.model().approvals().enabled());
    window.click("Only while plugged in");

    window.click("Keep working with the lid closed");
    ASSERT_TRUE(waitUntil([&] { return window.model().keepAwake().lidError().has_value(); }));
    EXPECT_TRUE(window.comesToShow(*window.model().keepAwake().lidError()));
    EXPECT_FALSE(window.get("Set Up Git")->isEnabled());
    window.hover("Set Up Git");
    window.saveScreenshots("settings-middle");
    window.click("Sprite codex/1");
    window.click("Send crash reports");
    window.saveScreenshots("settings-end");

    window.restart();
    EXPECT_TRUE(Theme::isDark());
    EXPECT_EQ(settings().terminalFontSize(), 14);
    EXPECT_EQ(settings().myLocalLook(), "codex/1");
    EXPECT_FALSE(settings().sendCrashReports());
    EXPECT_EQ(window.model().keepAwake().policy(), KeepAwakePolicy{.onlyOnPower = true});
}

TEST(SettingsWindow, FollowsTheSignIn)
{
    StandInBackend backend;
    backend.use();
    scriptProgram("ssh", R"(echo "Hi ada! You've successfully authenticated." >&2; exit 1)");
    RealWindow window({.firstRun = true});
    ASSERT_TRUE(window.comesToShow("Work with your team"));
    await(window.model().cloud().signIn(StandInBackend::email, StandInBackend::password));
    ASSERT_TRUE(window.comesToShow("Signed in"));
    EXPECT_TRUE(window.comesToHide("Loading your workspace"));
    window.saveScreenshots("welcome-signed-in");

    window.press(Command::settings);
    ASSERT_TRUE(window.comesToShow("Connected to GitHub as ada"));
    EXPECT_TRUE(window.shows(StandInBackend::email));
    EXPECT_TRUE(window.get("Set Up Again")->isEnabled());
    window.hover("Send crash reports");
    window.saveScreenshots("settings-signed-in");
    window.click("Sign out");
    ASSERT_TRUE(window.comesToShow("Sign in with Google"));
    EXPECT_FALSE(window.get("Set Up Again")->isEnabled());
}

} // namespace
} // namespace lumvane::test
