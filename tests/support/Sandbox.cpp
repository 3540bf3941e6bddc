/*
 * Keeps tests off the user's own files and services by pointing the environment into a temporary
 * folder. The constructor puts the process under its guard and sets the variables; after each test
 * reset() ends what still runs, empties the folder and sets everything up again. The free
 * functions at the end fill the home with files, scripts and repositories, and so rely on HOME
 * being set by then.
 */
#include "support/Sandbox.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Preferences.h"
#include "base/Subprocess.h"
#include "platform/Keychain.h"
#include "support/ProcessTree.h"
#include "support/RealAgents.h"
#include "support/RuntimeServers.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <QProcess>

#include <csignal>
#include <sys/stat.h>

namespace lumvane::test {
namespace {

// googletest has destroyed the test's fixture when it calls this, so a store or server held there
// is gone before the folder is emptied.
class FreshHomeForEachTest : public testing::EmptyTestEventListener {
public:
    explicit FreshHomeForEachTest(Sandbox& sandbox)
        : m_sandbox(sandbox)
    {
    }

    void OnTestEnd(const testing::TestInfo&) override { m_sandbox.reset(); }

private:
    Sandbox& m_sandbox;
};

} // namespace

Sandbox::Sandbox()
{
    if (!m_folder.isValid())
        qFatal("No temporary folder for the tests.");
    // Must come before a thread is started, since it forks only a process that has just one. What
    // follows runs in the child, or in this same process if no guard could be set up.
    guardTests(m_folder.path().toStdString());
    ::signal(SIGPIPE, SIG_IGN);
    setEnvironment();
}

Sandbox::~Sandbox()
{
    m_folder.setAutoRemove(false);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder.path().toStdString(), ignored);
}

int Sandbox::runTests(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // googletest owns the listener from here on and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeForEachTest(*this));
    return RUN_ALL_TESTS();
}

void Sandbox::reset()
{
    // The order matters: whatever may still write ends first, the folder is emptied next, and only
    // then are its subfolders and the preferences made anew.
    finishBackgroundWork();
    Keychain::finishWork();
    endLinks();
    // Servers are found by their core.sock files, so this has to precede the removal of the
    // folder's content.
    stopRuntimeServers(m_folder.path().toStdString());
    QCoreApplication::sendPostedEvents();
    // Outside an event loop the call above leaves deleteLater() requests in the queue, so they are
    // asked for by their type. It goes first because the events it delivers may add more of them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::error_code ignored;
    // The folder itself stays, as its path is used again. In the agents' rig the home lies
    // elsewhere and is left alone.
    for (const QString& name : Files::list(m_folder.path()))
        std::filesystem::remove_all(m_folder.filePath(name).toStdString(), ignored);
    setEnvironment();
    Preferences::shared().reload();
}

void Sandbox::endLinks()
{
    // A link's process goes to the application once its owner has gone, and would be left to the end of the program.
    for (QProcess* process : QCoreApplication::instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        if (process->state() == QProcess::NotRunning)
            continue;
        // SIGTERM gets five seconds, then SIGKILL another five, so one stubborn process holds up
        // the reset for ten at most.
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

bool Sandbox::keeps(const QString& variable)
{
    // Also decides what passedVariables() takes into the rig. The ending covers ASAN_OPTIONS and
    // UBSAN_OPTIONS alike.
    return variable.startsWith("LUMVANE_TEST_") || variable.endsWith("SAN_OPTIONS")
        || variable.startsWith("QTWEBENGINE_") || variable == "QT_SCALE_FACTOR";
}

void Sandbox::setEnvironment()
{
    // The agents' rig has cleared the environment already, and has a throw-away home that the agents are set up in.
    const bool inRig = insideAgentRig();
    for (const QString& name : inRig ? QStringList() : processEnvironment().keys()) {
        if (!keeps(name))
            qunsetenv(qPrintable(name));
    }

    const QString home = inRig ? Paths::home() : m_folder.filePath("home");
    // ~/bin leads PATH, so a script from scriptProgram() hides the system's program of that name.
    // The buses and Docker are sought at socket paths within the sandbox, and npm's registry on
    // loopback, not where the machine has them.
    Environment environment{
        {"HOME", home},
        {"PATH", home + "/bin:/usr/bin:/bin"},
        {"SHELL", "/bin/sh"},
        {"LANG", "C.UTF-8"},
        {"TZ", "UTC"},
        {"TMPDIR", m_folder.filePath("tmp")},
        {"XDG_RUNTIME_DIR", m_folder.filePath("run")},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_STATE_HOME", home + "/.local/state"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"LUMVANE_HOME", home + "/.lumvane"},
        {"CLAUDE_CONFIG_DIR", home + "/.claude"},
        {"CODEX_HOME", home + "/.codex"},
        {"GROK_HOME", home + "/.grok"},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_folder.filePath("run/no-bus")},
        {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + m_folder.filePath("run/no-bus")},
        {"DOCKER_HOST", "unix://" + m_folder.filePath("run/no-docker")},
        {"LUMVANE_DOCKER_ROOT", m_folder.filePath("system")},
        {"GIT_CONFIG_NOSYSTEM", "1"},
        {"npm_config_registry", "http://127.0.0.1:1"},
        {"QT_QPA_PLATFORM", qEnvironmentVariable("LUMVANE_TEST_DISPLAY").isEmpty() ? "offscreen" : "xcb"},
    };
    // Removing the name from this map only means that it isn't set below; a value that the rig
    // gave it stays.
    if (inRig) {
        environment["PATH"] += ":" + home + "/.local/bin";
        environment.remove("CLAUDE_CONFIG_DIR");
    }
    for (const auto& [name, value] : environment.asKeyValueRange())
        qputenv(qPrintable(name), value.toUtf8());
    // DISPLAY isn't among the kept variables, so outside the rig it was unset above and comes back
    // only by way of this one.
    if (const auto display = environmentValue("LUMVANE_TEST_DISPLAY"))
        qputenv("DISPLAY", display->toUtf8());
    // The XDG rules want the runtime folder open to its user alone.
    for (const char* folder : {"home", "tmp", "run"})
        Files::makeFolder(m_folder.filePath(folder), 0700);
}

QString inHome(const QString& relative)
{
    return Paths::join(Paths::home(), relative);
}

QString writeInHome(const QString& relative, const QByteArray& content)
{
    Files::write(inHome(relative), content);
    return inHome(relative);
}

QString plantInHome(const QString& relative, const QByteArray& content)
{
    // Written through QFile and QDir, so the modes are those that the umask leaves.
    const QString path = inHome(relative);
    QFile file(path);
    if (!QDir().mkpath(Paths::parent(path)) || !file.open(QIODevice::WriteOnly)
        || file.write(content) != content.size())
        throw Failure("Couldn't plant " + path + ": " + file.errorString());
    return path;
}

QString scriptProgram(const QString& name, const QByteArray& body)
{
    // Debian's /etc/profile sets PATH anew.
    if (!Files::exists(inHome("bin")))
        Files::append(inHome(".profile"), "export PATH=\"$HOME/bin:$PATH\"\n");
    const QString path = inHome("bin/" + name);
    // Once this is written, ~/bin exists, and a second script doesn't add the line to .profile
    // again.
    Files::write(path, "#!/bin/sh\n" + body + '\n', 0755);
    return path;
}

QString git(const QString& folder, const QStringList& arguments)
{
    // A commit needs a name and an address, and the fresh home has no git configuration to take
    // them from.
    const QStringList common{"-C", folder, "-c", "user.name=Ada", "-c", "user.email=ada@example.com"};
    const auto output = Subprocess::run("/usr/bin/git", common + arguments);
    if (output.status != 0)
        throw Failure("git " + arguments.join(u' ') + " failed: " + output.stderr);
    return output.stdout.trimmed();
}

QStringList openToOthers(const QString& folder)
{
    namespace fs = std::filesystem;
    QStringList open;
    const auto check = [&](const fs::path& path) {
        struct stat info{};
        // A link's own mode says nothing about access, so links are passed over, like paths that
        // have vanished meanwhile.
        if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode))
            return;
        const int mode = int(info.st_mode & 07777);
        // A file with 0644 is listed as "path 0644". Folders must match exactly, so 02700 is
        // listed too, while a socket with 0700 passes, as 0700 & 077 is 0.
        const bool mine = S_ISDIR(info.st_mode) ? mode == 0700
            : S_ISREG(info.st_mode)             ? mode == 0600 || mode == 0700
                                                : (mode & 077) == 0;
        if (!mine)
            open.append(QString::fromStdString(path.string()) + ' ' + QString::number(mode, 8).rightJustified(4, u'0'));
    };
    std::error_code error;
    // The iterator below leaves out the folder it starts from.
    check(folder.toStdString());
    for (fs::recursive_directory_iterator entry(folder.toStdString(), error), end; !error && entry != end;
         entry.increment(error))
        check(entry->path());
    return open;
}

QString makeRepository(const QString& relative)
{
    const QString folder = Paths::parent(writeInHome(relative + "/README.md", "# Sample\n"));
    // The branch is named here so that it doesn't depend on git's default.
    git(folder, {"init", "-q", "-b", "main"});
    git(folder, {"add", "."});
    git(folder, {"commit", "-q", "-m", "First commit"});
    return folder;
}

} // namespace lumvane::test
