/*
 * Starts sessions from the new-session page, the folder dialog and a machine reached over SSH, and
 * brings back a lost link to the runtime. The tests about a lost link first put automatic retries
 * out of reach, then end the connecting child process, so that the failed state lasts until they
 * reconnect themselves. What started is judged by the selected terminal: its folder, label and
 * machine.
 */
#include "app/roles/Navigation.h"
#include "base/Settings.h"
#include "e2e/RealWindow.h"
#include "platform/Processes.h"
#include "support/LoopbackSshd.h"
#include "support/app/SampleWorld.h"

#include <QApplication>
#include <QFileDialog>

namespace lumvane::test {
namespace {

RealWindow::Options withoutReconnecting()
{
    RealWindow::Options options;
    // An hour is far longer than a test runs, so no retry can restore the link between cutting it
    // and checking what the page shows.
    options.runtime.retryDelay = 1h;
    return options;
}

// Ends the child through which this process talks to the runtime.
void cutTheLink()
{
    for (const Processes::Pid pid : Processes::all()) {
        // Both conditions are needed: the parent spares the links of other processes, and the
        // argument spares this process's other children. A process that ended since it was listed
        // may have no arguments to give; it counts as having none and is skipped.
        if (Processes::parent(pid) == QCoreApplication::applicationPid()
            && Processes::arguments(pid).value_or(QStringList()).contains("connect"))
            Processes::terminate(pid);
    }
}

TEST(Starting, ATaskOutlastsALinkThatIsDownAndThenStartsInAWorktree)
{
    RealWindow window(withoutReconnecting());
    AppModel& model = window.model();
    RuntimeStore& runtime = model.runtime();
    const SampleWorld world(model);
    window.press(Command::newSession);
    window.click("Worktree");
    window.click("~/code/billing-api");
    window.saveScreenshots("new-session");

    window.resize(720, 480);
    cutTheLink();
    ASSERT_TRUE(waitUntil([&] { return runtime.phase() == RuntimeStore::Phase::failed; }));
    window.type("Round the refunds");
    window.press("Return");
    const QString failure = "The Lumvane Runtime isn't connected.";
    ASSERT_TRUE(window.comesToShow(failure));
    EXPECT_TRUE(window.shows("Round the refunds"));
    // A text can exist and still be scrolled or clipped out of sight in so small a window. A
    // visible region that isn't empty shows that some of it can be seen.
    EXPECT_TRUE(waitUntil([&] { return !window.get(failure)->visibleRegion().isEmpty(); }));
    window.saveScreenshots("new-session-narrow");

    await(runtime.start());
    // Nothing is typed again: the task kept in the field from the failed try is what starts now.
    window.press("Return");
    ASSERT_TRUE(waitUntil([&] { return model.navigation().selectedTerminal().has_value(); }));
    const RuntimeTerminal agent = *model.navigation().selectedTerminal();
    EXPECT_EQ(agent.label("lumvane.task"), "Round the refunds");
    EXPECT_TRUE(git(world.billing, {"worktree", "list"}).contains(agent.cwd.value_or("none")));
    // Git lists the main checkout among the worktrees too, so the check above would pass for it.
    // This one rules it out.
    EXPECT_NE(agent.cwd, world.billing);
}

TEST(Starting, AFolderChosenInTheDialogIsWhereTheSessionStarts)
{
    const RealWindow window;
    const QString folder = makeRepository("shop");
    // With a shell as the tool, the session needs no coding agent.
    settings().newAgentTool.setValue("shell");
    window.press(Command::newSession);

    window.click("Open another folder");
    ASSERT_TRUE(waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeWindow()); }));
    window.type("shop");
    window.saveScreenshots("folder-dialog");
    window.press("Return");
    // The first Return closes the dialog. The second has to wait until the main window is active
    // again, or it could go to the dialog instead.
    ASSERT_TRUE(waitUntil([&] { return window.window()->isActiveWindow(); }));
    window.press("Return");
    ASSERT_TRUE(waitUntil([&] { return window.model().navigation().selectedTerminal().has_value(); }));
    EXPECT_EQ(window.model().navigation().selectedTerminal()->cwd, folder);
}

TEST(Starting, TheHomePageReconnects)
{
    const RealWindow window(withoutReconnecting());
    window.model().navigation().showHome();
    cutTheLink();
    window.get("Try again");
    window.saveScreenshots("home-failed");
    window.click("Try again");
    EXPECT_TRUE(waitUntil([&] { return window.model().runtime().phase() == RuntimeStore::Phase::ready; }));
    EXPECT_FALSE(window.shows("Try again"));
}

TEST(Starting, AMachineIsAddedOverSshAndRunsAShell)
{
    const LoopbackSshd sshd;
    qputenv("PATH", QByteArray(sshd.binFolder().c_str()) + ':' + qgetenv("PATH"));
    RealWindow window;
    AppModel& model = window.model();

    window.openMenu("Session");
    window.choose("Add Machine…");
    window.get("SSH target");
    // The space in front must not become part of the target: typed below without it, the same
    // machine is recognised as one already added.
    window.type(QString(" ") + LoopbackSshd::target);
    window.press("Tab");
    window.type("studio");
    window.press("Return");
    ASSERT_TRUE(window.comesToShow("connected"));
    ASSERT_TRUE(window.comesToShow("Add"));
    // The form stays open after adding, and its button is off until there is something new to add.
    EXPECT_FALSE(window.get("Add")->isEnabled());

    window.click("SSH target");
    window.type(LoopbackSshd::target);
    window.press("Tab");
    window.type("studio");
    window.press("Return");
    EXPECT_TRUE(waitUntil([&] { return !window.texts().filter("already").isEmpty(); }));
    EXPECT_EQ(window.texts().count(LoopbackSshd::target), 2);
    window.saveScreenshots("add-machine");
    window.press("Escape");

    window.press(Command::newSession);
    window.click("Which tool starts");
    window.choose("More Options…");
    window.get("Runs on");
    window.saveScreenshots("new-agent");
    window.press("Escape");
    window.click("Where it runs");
    window.choose("studio");
    window.click("Which tool starts");
    window.choose("Shell");
    // The folder dialog browses this computer, so it isn't offered for a session that runs on
    // another one.
    EXPECT_FALSE(window.shows("Open another folder"));
    window.press("Return");
    ASSERT_TRUE(waitUntil([&] { return model.navigation().selectedTerminal().has_value(); }));
    EXPECT_EQ(model.navigation().selectedTerminal()->machine(), model.runtime().machines().first().id);
    window.saveScreenshots("remote-shell");

    // Opens the form through the model, as its list of machines has the Remove button.
    model.navigation().showAddMachine = true;
    window.click("Remove");
    EXPECT_TRUE(window.comesToHide("studio"));
}

} // namespace
} // namespace lumvane::test
