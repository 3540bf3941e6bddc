#include "base/Settings.h"
#include "app/ApprovalStore.h"
#include "app/KeepAwake.h"
#include "e2e/RealWindow.h"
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

} // namespace
} // namespace lumvane::test
