/*
 * Checks that the page of a session running in a terminal of its own can bring that terminal's
 * window forward, and can hand it a queued message by way of the clipboard. The session is a real
 * xterm with a record written by hand, which must exist before the application starts here.
 */
#include "e2e/RealWindow.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "base/Files.h"
#include "core/sessions/ClaudeSessions.h"
#include "e2e/VirtualDesktop.h"
#include "ui/kit/Clipboard.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

namespace lumvane::test {
namespace {

TEST(SessionWindow, AnOutsideSessionsPageBringsItsTerminalForward)
{
    QProcess terminal;
    // Has the kernel kill the terminal if the test dies without cleaning up.
    terminal.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // `exec` puts cat in the shell's place under the same process ID, so the number written stays
    // valid and the terminal stays open.
    terminal.start("xterm", {"-e", "sh", "-c", "echo $$ >~/pid; exec cat"});
    ASSERT_TRUE(waitUntil([&] { return Files::size(inHome("pid")) > 0 && isInFront(terminal.processId()); }));
    const QJsonObject record{{"pid", Files::read(inHome("pid"))->trimmed().toInt()},
                             {"sessionId", "abc"},
                             {"name", "Mend the roof"},
                             {"status", "idle"},
                             {"cwd", inHome("")}};
    Files::write(ClaudeSessions::directory() + "/abc.json", Json::compact(record));
    // The wait above left the terminal in front, so it is the active window that gets minimized.
    xdotool({"getactivewindow", "windowminimize", "--sync"});

    const RealWindow window;
    window.model().navigation().show(Selection::claudeSession("abc"));
    ASSERT_FALSE(isInFront(terminal.processId()));
    window.click("Open in XTerm");
    EXPECT_TRUE(waitUntil([&] { return isInFront(terminal.processId()); }));

    // A queued message leaves the inbox once the window that is to take it is in front.
    await(window.model().local().connect());
    window.model().local().send("Paste this", window.model().local().session("abc").value());
    xdotool({"getactivewindow", "windowminimize", "--sync"});
    window.click("Send in its window");
    EXPECT_TRUE(waitUntil([&] { return isInFront(terminal.processId()); }));
    EXPECT_TRUE(waitUntil([&] { return window.model().local().waiting().isEmpty(); }));
    EXPECT_EQ(Clipboard::text(), "Paste this");
    EXPECT_EQ(window.model().actions().notice.value(), std::nullopt);

    terminal.terminate();
    terminal.waitForFinished();
}

} // namespace
} // namespace lumvane::test
