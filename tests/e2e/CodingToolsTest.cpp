/*
 * Runs the pages for coding tools, the agent registry and plan usage in a real window, with shell
 * scripts in place of the command-line programs. The scripts are written before the window opens,
 * so their output and exit status decide what the pages show. Results are read from the visible
 * text, the runtime's list of terminals, a file that a script leaves in the home folder and, for
 * the usage bars, the painted pixels.
 */
#include "app/roles/Navigation.h"
#include "app/tools/ToolsStore.h"
#include "base/BuildSettings.h"
#include "base/Files.h"
#include "core/setup/FirstRun.h"
#include "e2e/RealWindow.h"
#include "support/StandInBackend.h"
#include "ui/kit/Theme.h"

namespace lumvane::test {
namespace {

// Tells the tests whether a setup terminal is open (1) or gone again (0). A terminal without a
// name is compared as an empty string.
qsizetype setupTerminals(const RealWindow& window)
{
    return std::ranges::count_if(window.model().runtime().terminals(), [](const RuntimeTerminal& terminal) {
        return terminal.name.value_or("").startsWith(FirstRun::setupTerminal);
    });
}

TEST(CodingTools, AnInstallerIsAnsweredInItsTerminalAndTheSignInFollows)
{
    const QString pi = scriptProgram("pi", "exit 1");
    // Moved out of its place so that the tool counts as not installed; the npm script moves it
    // back when it is answered with "y".
    QFile::rename(pi, inHome("packed"));
    scriptProgram("npm",
                  R"([ "$1" = install ] || exit 1; echo run >>~/runs
        printf 'Install Pi? [y/N] '; read -r answer; [ "$answer" = y ] && mv ~/packed )"
                      + pi.toUtf8());
    RealWindow window;
    window.press(Command::codingTools);
    // Two quick presses must start one installer only: there is one terminal now, and the script's
    // file of runs holds a single line at the end.
    window.doubleClick("Install Pi");
    ASSERT_TRUE(window.comesToShow("Needs an answer"));
    EXPECT_EQ(setupTerminals(window), 1);
    window.saveScreenshots("tools-asking");

    ASSERT_TRUE(window.comesToShow("Pi's installer is asking something. Answer it below."));
    // Typed without a click on the terminal first, so the keyboard focus must already be there.
    window.type("y\n");
    ASSERT_TRUE(window.comesToShow("Type /login in Pi and choose a provider, then close this."));
    EXPECT_EQ(Files::read(inHome("runs")), "run\n");

    // The setup terminal outlives a minimised window but not a change of page: the count stays 1
    // here and falls to 0 once the usage page is shown.
    window.window()->showMinimized();
    ASSERT_TRUE(waitUntil([&] { return !window.window()->isActiveWindow(); }));
    EXPECT_TRUE(waitUntil([&] { return setupTerminals(window) == 1; }));
    window.model().navigation().setMode(Navigation::Mode::usage);
    EXPECT_TRUE(waitUntil([&] { return setupTerminals(window) == 0; }));
    // The usage page asks each tool for its figures, which would otherwise still be on their way as the test ends.
    EXPECT_TRUE(waitUntil([&] { return !window.model().tools().checkingUsage(); }));
}

TEST(CodingTools, AFailedUpdateShowsWhatItPrinted)
{
    if (*BuildSettings::npmRegistry)
        GTEST_SKIP() << "This build names its own registry.";
    StandInBackend registry;
    // The latest version is 0.10.0 and the codex script reports 0.4.0, so an update is due. The
    // parts must be compared as numbers, 10 against 4; compared as text, "0.10.0" sorts before
    // "0.4.0" and no update would be offered.
    registry.answer("-/package/@openai/codex/dist-tags", 200, R"({"latest": "0.10.0"})");
    scriptProgram("npm", "echo " + registry.url().toEncoded());
    scriptProgram("codex", R"(case $1 in --version) echo 0.4.0;; update) echo 'No room left'; exit 3;;
                              *) echo 'Logged in using ChatGPT';; esac)");
    scriptProgram("claude", R"([ "$1" = --version ] && echo 2.1.4 || echo '{"loggedIn": false}')");
    RealWindow window;
    window.press(Command::codingTools);
    ASSERT_TRUE(window.comesToShow("Update"));
    window.click("Add more tools");
    window.click("Update Codex");
    ASSERT_TRUE(window.comesToShow("Update failed"));
    ASSERT_TRUE(window.comesToShow("Codex didn't update. What it printed is below."));
    RuntimeStore& runtime = window.model().runtime();
    // The failed command's terminal stays listed, so its output can still be read. It goes only
    // when the user closes it below.
    EXPECT_TRUE(await(runtime.read(runtime.terminals().first().address)).contains("No room left"));
    window.saveScreenshots("tools-failed");

    window.click("Close the terminal for Codex");
    EXPECT_TRUE(window.comesToShow("Update"));
    EXPECT_TRUE(waitUntil([&] { return setupTerminals(window) == 0; }));
    window.click("Turn on");
    EXPECT_TRUE(window.comesToHide("Messages between sessions"));
}

TEST(CodingTools, TheRegistryIsSearchedAndAddedFrom)
{
    // The search gives two agents, adding lark-acp succeeds without a word, and any other call,
    // such as adding wren, prints to the error stream and fails.
    scriptProgram("lumvane", R"(case "$*" in
        'tools search --json') echo '{"offline":true,"agents":[
            {"id":"wren","name":"Wren","version":"1.2.0","description":"Reviews changes.","installer":"npx","added":false},
            {"id":"lark-acp","name":"Lark","version":"0.3","description":"Writes tests.","installer":"uvx","added":false}]}';;
        'add lark-acp') ;;
        *) echo 'no room' >&2; exit 1;; esac)");
    RealWindow window;
    window.press(Command::codingTools);
    window.click("Browse the ACP Registry");
    window.click("Add Wren");
    // The script printed "no room"; the window puts the agent's name before it and starts it with
    // a capital.
    ASSERT_TRUE(window.comesToShow("Wren: No room"));
    window.saveScreenshots("registry");

    window.click("Search 2 agents");
    // The space in front and the capitals must not matter: "k-acp" is found in the middle of the
    // id "lark-acp" and nowhere in Wren's entry.
    window.type(" K-ACP");
    ASSERT_TRUE(window.comesToHide("Wren"));
    window.click("Add Lark");
    ASSERT_TRUE(window.comesToShow("Added"));
    EXPECT_FALSE(window.shows("Wren: No room"));
    window.click("Search 2 agents");
    window.type("x");
    EXPECT_TRUE(window.comesToShow("No agents match"));
}

// Looks for one exact colour down a single column of the window, three fifths of the way across,
// which is x = 600 in an image 1000 wide. A bar's fill is found only if it reaches that column.
bool paints(const RealWindow& window, QRgb color)
{
    const QImage image = window.window()->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(image.width() * 3 / 5, y) == color)
            return true;
    }
    return false;
}

TEST(PlanUsage, BarsShowHowFullTheyAreAndOutlastAFailedRefresh)
{
    // The sign-in query is answered and ends the script; any other call prints the three figures.
    // Three fills are looked for below, so 74, 75 and 90 must fall into three different colour
    // bands, with one of the steps between 74 and 75.
    scriptProgram("claude", R"([ "$1" = auth ] && echo '{"loggedIn":true,"subscriptionType":"pro"}' && exit
        echo 'Current session: 74% used · resets 11pm'; echo 'Current week (all models): 75% used'
        echo 'Current week (Opus): 90% used')");
    scriptProgram("codex", "exit 1");
    scriptProgram("fx", "exit 1");
    RealWindow window;
    window.press(Command::usage);
    ASSERT_TRUE(window.comesToShow("90% used"));
    EXPECT_TRUE(window.comesToShow("fx doesn't share its usage with Lumvane."));

    // The first check must be over before the script is replaced, or it could still run the new
    // one and fail.
    ASSERT_TRUE(waitUntil([&] { return !window.model().tools().checkingUsage(); }));
    scriptProgram("claude", "exit 1");
    window.click("Refresh");
    // The filter also finds the message inside a longer text. Once it shows, the colours below
    // prove that the old bars are still painted.
    ASSERT_TRUE(waitUntil([&] { return !window.texts().filter("Couldn't read usage just now.").isEmpty(); }));
    for (const Color color : {Theme::grassFill, Theme::goldFill, Theme::coralFill})
        EXPECT_TRUE(paints(window, color.resolved().rgb()));
    window.saveScreenshots("usage");
}

} // namespace
} // namespace lumvane::test
