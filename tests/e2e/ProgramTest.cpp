#include "e2e/RealWindow.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/LumvaneHome.h"
#include "base/Settings.h"
#include "base/Subprocess.h"
#include "core/hooks/Approvals.h"
#include "core/hooks/Messages.h"
#include "core/resources/KeepAwakePolicy.h"
#include "e2e/VirtualDesktop.h"
#include "support/PrivateBus.h"
#include "support/RuntimeServers.h"
#include "support/ScriptedLogind.h"
#include "support/StandInBackend.h"
#include "support/StandInBrowser.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumvane::test {
namespace {

const QString program = buildPath("Lumvane/bin/Lumvane");

// The built program, as a user's launcher starts it.
struct Launched : testing::Test {
    // The runtime outlives the program.
    ~Launched() override
    {
        process.kill();
        process.waitForFinished();
        stopRuntimeServers(sockets);
    }

    void launch(const QStringList& unset = {})
    {
        process.setChildProcessModifier([] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::signal(SIGHUP, SIG_DFL);
        });
        // It quits without waiting for the work under way, which the address sanitizer would count as leaked.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        for (const QString& variable : unset)
            environment.remove(variable);
        process.setProcessEnvironment(environment);
        process.start(program, {});
    }

    bool isInFront() const { return test::isInFront(process.processId()); }

    void expectAnOrderlyEnd()
    {
        // The event loop may already have seen it end, and then waitForFinished() gives false.
        ASSERT_TRUE(waitUntil([this] { return process.state() == QProcess::NotRunning; }, 30s));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAllStandardError().toStdString();
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_FALSE(Files::exists(heartbeat));
    }

    const std::filesystem::path sockets = qgetenv("XDG_RUNTIME_DIR").toStdString();
    const QString heartbeat = LumvaneHome::path("approvals/listening");
    QProcess process;
};

// Someone who has used it before, with the runtime of this build.
struct Program : Launched {
    Program()
    {
        settings().onboardingCompletedAt.setValue(Dates::now());
        Approvals::connect(Messages::claudeSettingsURL(), std::nullopt);
        settings().answerPermissionPrompts.setValue(true);
        settings().debugClicks.setValue(true);
        settle();
    }

    void start(const QStringList& unset = {})
    {
        launch(unset);
        ASSERT_TRUE(waitUntil([this] { return isInFront() && Files::exists(heartbeat); }));
    }

    const PrivateRuntime runtime;
};

// A new user's first start: the runtime comes from the archive beside the program, as nothing else offers one.
TEST_F(Launched, ForANewUserInstallsTheRuntimeAndEndsInOrder)
{
    // The command-line tool may have made the home folder already, for everyone to read.
    ::mkdir(QFile::encodeName(LumvaneHome::url()).constData(), 0755);
    ::chmod(QFile::encodeName(LumvaneHome::url()).constData(), 0755);
    launch();
    EXPECT_TRUE(waitUntil([&] {
        return isInFront() && Files::exists(inHome(".local/bin/lumvane-runtime")) && !runtimeServers(sockets).empty();
    }));
    EXPECT_EQ(openToOthers(LumvaneHome::url()), QStringList());
    xdotool({"key", "ctrl+shift+q"});
    expectAnOrderlyEnd();
}

TEST_F(Program, SaysSoWhenThereIsNoDisplay)
{
    for (const char* variable : {"DISPLAY=", "DISPLAY=:4093", "WAYLAND_DISPLAY=gone"}) {
        const auto output =
            Subprocess::run("/usr/bin/env", {"-u", "DISPLAY", "-u", "QT_QPA_PLATFORM", variable, program});
        EXPECT_EQ(output.status, 69) << variable;
        EXPECT_EQ(output.stderr, "Lumvane needs a graphical login. Open Lumvane from your desktop.\n");
    }
}

// Started from the desktop, nobody reads what it writes to its standard error.
TEST_F(Launched, SaysInAWindowWhyItCannotStart)
{
    Files::write(LumvaneHome::path("app"), "not a folder");
    launch();
    ASSERT_TRUE(waitUntil([&] { return isInFront(); }));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil([this] { return process.state() == QProcess::NotRunning; }));
    EXPECT_EQ(process.exitCode(), EXIT_FAILURE);
    EXPECT_THAT(process.readAllStandardError().toStdString(), testing::HasSubstr("~/.lumvane/app"));
    EXPECT_EQ(Files::read(LumvaneHome::path("app")), "not a folder");
}

TEST_F(Program, OutlivesItsWindowWhichASecondLaunchBringsBack)
{
    start();
    xdotool(QStringList{"getactivewindow", "mousemove", "--window", "%1"} + inScreenPixels({700, 40})
            + QStringList{"click", "1"});
    QByteArray log;
    EXPECT_TRUE(waitUntil([&] { return (log += process.readAllStandardError()).contains("up x=700"); }));
    EXPECT_THAT(log.toStdString(), testing::HasSubstr("window=MainWindow key=true sheet=false newAgent=false hit="));

    xdotool({"key", "alt+F4"});
    ASSERT_TRUE(waitUntil([this] { return !isInFront(); }));
    EXPECT_EQ(await(Subprocess::runAsync(program, {})).status, 0);
    ASSERT_TRUE(waitUntil([this] { return isInFront(); }));

    xdotool({"key", "ctrl+shift+q"});
    expectAnOrderlyEnd();
}

TEST_F(Program, ALaunchWithTheBrowsersLinkFinishesTheSignIn)
{
    const StandInBackend backend;
    backend.use();
    const QString opened = inHome("opened");
    scriptProgram("xdg-open", "printf %s \"$1\" > ~/opening && mv ~/opening ~/opened");
    settle();
    start();

    // "Sign in with Google" is the last thing in the sidebar.
    xdotool(QStringList{"getactivewindow", "mousemove", "--window", "%1"} + inScreenPixels({60, 775})
            + QStringList{"click", "1"});
    ASSERT_TRUE(waitUntil([&] { return Files::exists(opened); }));
    StandInBrowser browser;
    browser.opened << QUrl::fromEncoded(*Files::read(opened));
    xdotool({"key", "alt+F4"});
    ASSERT_TRUE(waitUntil([this] { return !isInFront(); }));

    EXPECT_EQ(await(Subprocess::runAsync(program, {browser.follow().toString(QUrl::FullyEncoded)})).status, 0);
    EXPECT_TRUE(waitUntil([&] { return isInFront() && backend.count("my_agents") > 0; }));
    process.terminate();
    expectAnOrderlyEnd();
}

// The web engine's sandbox refuses root, and a launcher sets no switch that turns it off.
TEST_F(Program, StartedAsRootSaysWhyItShowsNoPagesAndStaysUp)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "The web engine refuses only root.";
    settings().siteURL.setValue("http://127.0.0.1:9"); // the town map is a page of the site
    start({"QTWEBENGINE_DISABLE_SANDBOX"});
    xdotool({"key", "alt+1"});
    QByteArray log;
    EXPECT_TRUE(waitUntil([&] {
        return (log += process.readAllStandardError()).contains("pages aren't shown")
            || process.state() == QProcess::NotRunning;
    }));
    ASSERT_EQ(process.state(), QProcess::Running) << log.right(2000).toStdString();
    xdotool({"key", "ctrl+shift+q"});
    expectAnOrderlyEnd();
}

TEST_F(Program, DoesItsDutiesOnASignalAndStartsAgainAfterACrash)
{
    start();
    process.kill();
    process.waitForFinished();

    for (const int signal : {SIGTERM, SIGHUP}) {
        start();
        ::kill(static_cast<pid_t>(process.processId()), signal);
        expectAnOrderlyEnd();
    }
}

TEST_F(Program, KeepsTheComputerAwakeNoLongerThanItLives)
{
    const PrivateBus bus;
    const ScriptedLogind logind;
    KeepAwakePolicy{.mode = KeepAwakePolicy::Mode::always, .minBattery = 0}.save();
    const QString templates = inHome(".config/lumvane-runtime/templates.json");
    Files::write(templates, "{}");
    Openings templatesListed(templates.toStdString());
    settle();
    start();
    const auto runtimeRuns = [&] { return !runtimeServers(sockets).empty(); };
    // A server that ends while the application's link is still saying hello is not tried again. The application lists
    // the templates once the link is up.
    ASSERT_TRUE(waitUntil([&] { return logind.held() == QStringList{"sleep"} && templatesListed.happened(); }));

    // Only a runtime that is started from now on could inherit the inhibitor.
    stopRuntimeServers(sockets);
    ASSERT_TRUE(waitUntil(runtimeRuns));
    EXPECT_EQ(logind.held(), QStringList{"sleep"});

    process.kill();
    process.waitForFinished();
    EXPECT_TRUE(waitUntil([&] { return logind.held().isEmpty(); }));
    EXPECT_EQ(logind.reasons.size(), 1);
    EXPECT_TRUE(runtimeRuns());
}

} // namespace
} // namespace lumvane::test
