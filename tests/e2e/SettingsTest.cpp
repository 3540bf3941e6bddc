/*
 * Changes settings as a user does and checks that they take effect in the running application,
 * outlast a restart, and that what goes wrong is said in Settings rather than in the main window
 * behind it. Whatever the application is to find at its start, such as a damaged file or a
 * scripted program, is put in place before `RealWindow` is constructed, because its constructor
 * launches the application. Which window a notice belongs to is told by comparing its `window()`
 * with the main one.
 */
#include "base/Settings.h"
#include "app/approvals/ApprovalStore.h"
#include "app/computer/KeepAwake.h"
#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/Preferences.h"
#include "core/cloud/CloudStore.h"
#include "core/hooks/Messages.h"
#include "e2e/RealWindow.h"
#include "support/DiskTrouble.h"
#include "support/RealAgents.h"
#include "support/StandInBackend.h"
#include "ui/art/LocalLook.h"
#include "ui/kit/Theme.h"
#include "ui/terminal/TerminalPane.h"
#include "ui/terminal/TerminalView.h"

namespace lumvane::test {
namespace {

TEST(SettingsWindow, ChangesApplyAtOnceAndPersist)
{
    RealWindow window;
    const QString shell = await(window.model().runtime().start(NewAgent{.name = "shell"}));
    window.model().navigation().show(Selection::terminal(shell));
    ASSERT_TRUE(waitUntil([&] { return TerminalPane::viewOf(shell) != nullptr; }));
    // The left edge of column 20 adds up the cells before it, so a cell wider by one pixel moves
    // it by 20. The view is looked up anew for each measurement.
    const auto textWidth = [&] { return TerminalPane::viewOf(shell)->cellRect(0, 20).left(); };
    const int before = textWidth();

    window.press(Command::settings);
    ASSERT_TRUE(window.comesToShow("Terminal text size: 13"));
    window.saveScreenshots("settings-top");
    EXPECT_FALSE(window.get("Take sessions from your workspace")->isEnabled());
    window.click("Theme");
    window.choose("Dark");
    EXPECT_TRUE(waitUntil(Theme::isDark));
    window.click("Increase Terminal text size");
    window.click("Increase Terminal text size");
    EXPECT_TRUE(waitUntil([&] { return textWidth() > before; }));
    window.click("Answer permission prompts in Lumvane");
    EXPECT_TRUE(waitUntil([&] { return window.model().approvals().enabled(); }));
    window.click("Only while plugged in");

    // Expected to fail here: the error must reach the store and then be shown word for word on the
    // page.
    window.click("Keep working with the lid closed");
    ASSERT_TRUE(waitUntil([&] { return window.model().keepAwake().lidError().has_value(); }));
    EXPECT_TRUE(window.comesToShow(*window.model().keepAwake().lidError()));
    EXPECT_FALSE(window.get("Set Up Git")->isEnabled());
    // Hovering scrolls the button into sight, which puts the middle of the page in the screenshot.
    window.hover("Set Up Git");
    window.saveScreenshots("settings-middle");
    window.click("Sprite codex/1");
    window.click("Send crash reports");
    window.saveScreenshots("settings-end");

    // The restart reads the preferences from their file again, so the checks below see what was
    // saved and not what was still in memory. Two clicks took the text size from 13 to 15.
    window.restart();
    EXPECT_TRUE(Theme::isDark());
    EXPECT_EQ(settings().terminalFontSize(), 15);
    EXPECT_EQ(settings().myLocalLook(), "codex/1");
    EXPECT_FALSE(settings().sendCrashReports());
    // Compared as a whole: apart from the choice about power, the policy must be at its defaults,
    // also after the failed attempt with the lid.
    EXPECT_EQ(window.model().keepAwake().policy(), KeepAwakePolicy{.onlyOnPower = true});
}

TEST(SettingsWindow, TheSpritesToChooseFromStandTenToARowSixApart)
{
    RealWindow window;
    window.press(Command::settings);
    ASSERT_TRUE(window.comesToShow("Your messages come from this sprite until you sign in."));
    const QStringList keys = LocalLook::all();
    ASSERT_GT(keys.size(), 10);
    const auto tile = [&](int index) { return window.get("Sprite " + keys.at(index)); };
    const auto at = [&](int index) { return tile(index)->mapTo(tile(index)->window(), QPoint()); };
    // Measured from the first tile, so the grid's own place in the window drops out. Tiles of 40
    // with gaps of 6 make steps of 46: index 9 lies at (414, 0), and index 10 begins the next row
    // at (0, 46).
    const auto offset = [&](int index) {
        const QPoint by = at(index) - at(0);
        return std::pair(by.x(), by.y());
    };
    EXPECT_EQ(tile(0)->size(), QSize(40, 40));
    for (int index = 1; index < 10; ++index)
        EXPECT_EQ(offset(index), std::pair(46 * index, 0));
    EXPECT_EQ(offset(10), std::pair(0, 46));
    window.hover("Sprite " + keys.at(9));
    window.saveScreenshots("settings-sprites");
}

TEST(SettingsWindow, ADamagedFileIsSetAsideAndTheWindowSaysWhere)
{
    // The JSON breaks off after the colon and can't be parsed. The reload makes the shared
    // preferences meet it before the window comes up.
    Files::write(Preferences::path(), R"({"Appearance": )");
    Preferences::shared().reload();
    RealWindow window;
    ASSERT_TRUE(
        window.comesToShow("Your settings couldn't be read, so Lumvane started with its defaults. The unreadable "
                           "file is kept as ~/.config/lumvane/preferences.json.damaged."))
        << Paths::abbreviatingHome(Preferences::path());
    window.saveScreenshots("settings-set-aside");
    window.click("OK");
    window.restart();
    // `find` gives null where `get` would wait and throw. The damaged file was set aside at the
    // first start, so the second has nothing to report.
    EXPECT_FALSE(window.find("That didn't work"));
}

TEST(SettingsWindow, AnsweringPromptsBringsUpTheApprovalOfCodexsHook)
{
    WITH_REAL_AGENTS();
    RealWindow window;
    const LocalSessionStore& local = window.model().local();
    window.press(Command::settings);
    window.click("Answer permission prompts in Lumvane");
    // Over Settings, where it was turned on, and not in the main window behind it.
    const auto approve = [&] { return "Approve " + Format::plural(local.codexPending().size(), "Hook"); };
    ASSERT_TRUE(waitUntil([&] { return !local.codexPending().isEmpty() && window.find(approve()); }, 60s));
    EXPECT_NE(window.get(approve())->window(), window.window());
    EXPECT_FALSE(window.model().navigation().showCodexApproval.value());
    window.click(approve());
    EXPECT_TRUE(waitUntil([&] { return local.codexPending().isEmpty(); }, 60s));
}

TEST(SettingsWindow, ARefusalToAnswerPromptsIsSaidInSettings)
{
    // Valid JSON, but with a string under "hooks". The file must come out of the refusal byte for
    // byte as it went in.
    const QByteArray theirs = R"({"hooks": "none"})";
    const QString file = Messages::claudeSettingsURL();
    Files::makeFolder(Paths::parent(file));
    Files::write(file, theirs);
    RealWindow window;
    window.press(Command::settings);
    window.click("Answer permission prompts in Lumvane");
    EXPECT_TRUE(window.comesToShow(file
                                   + " holds something unexpected under \"hooks\", so Lumvane left it alone. Fix it, "
                                     "then try again."));
    window.saveScreenshots("settings-prompts-refused");
    EXPECT_NE(window.get("That didn't work")->window(), window.window()) << "not behind Settings";
    window.click("OK");
    EXPECT_FALSE(window.model().approvals().enabled());
    EXPECT_EQ(Files::read(file), theirs);
}

// Every notice raised from Settings is said there, also one of a setting that can't be saved; once Settings closes,
// one still unread is said in the main window.
TEST(SettingsWindow, ASettingThatCantBeSavedIsSaidInSettings)
{
    RealWindow window;
    window.press(Command::settings);
    ASSERT_TRUE(window.comesToShow("Send crash reports"));
    // Taken once the application is up, so that its start can still write there. Declared after
    // the window, it is also destroyed before the window quits the application.
    const DiskTrouble::ReadOnlyFolder stuck(Paths::parent(Preferences::path()));
    if (!stuck.available())
        GTEST_SKIP() << "This file system can't make a folder immutable.";
    window.click("Send crash reports");
    QWidget* alert = window.get("That didn't work");
    EXPECT_NE(alert->window(), window.window()) << "not behind Settings";
    EXPECT_TRUE(window.shows(*window.model().actions().notice.value()));
    window.saveScreenshots("settings-not-saved");

    // Closes Settings with the notice unread. The alert is then looked up anew, since the one in
    // the main window is another widget.
    alert->window()->close();
    ASSERT_TRUE(waitUntil([&] { return window.find("That didn't work") != nullptr; }));
    EXPECT_EQ(window.get("That didn't work")->window(), window.window());
}

TEST(SettingsWindow, FollowsTheSignIn)
{
    StandInBackend backend;
    backend.use();
    // GitHub greets an accepted key on stderr and still ends with 1, as it offers no shell, so the
    // exit status can't tell success. `RealWindow` replaces an ssh found under /usr/ and thus
    // leaves this one alone.
    scriptProgram("ssh", R"(echo "Hi ada! You've successfully authenticated." >&2; exit 1)");
    // `firstRun` leaves the onboarding unfinished, which brings up the welcome page.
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
