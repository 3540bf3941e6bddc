#include "e2e/VirtualDesktop.h"

#include "base/Subprocess.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumvane::test {

VirtualDesktop::VirtualDesktop()
{
    // As roomy at any QT_SCALE_FACTOR.
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    const QByteArray size =
        QString("%1x%2").arg(qRound(1600 * std::max(scale, 1.0))).arg(qRound(1000 * std::max(scale, 1.0))).toLatin1();
    const QByteArray display = ':' + start("exec Xvfb -displayfd 1 -screen 0 " + size + "x24 -nolisten tcp -noreset");
    qputenv("LUMVANE_TEST_DISPLAY", display);
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The application draws in software. Mesa's driver, once unloaded at the end, would leave memory behind that the
    // leak checker can neither see nor trace back to it.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    start("exec openbox --sm-disable --startup 'echo ready'");
}

VirtualDesktop::~VirtualDesktop()
{
    while (!m_processes.isEmpty()) {
        const pid_t process = m_processes.takeLast();
        ::kill(process, SIGTERM);
        ::waitpid(process, nullptr, 0);
    }
}

// Gives the line that the program prints when it is ready. QProcess needs an application object.
QByteArray VirtualDesktop::start(const QByteArray& command)
{
    int output[2];
    const pid_t process = ::pipe2(output, O_CLOEXEC) == 0 ? ::fork() : -1;
    if (process < 0)
        qFatal("No process for: %s", command.constData());
    if (process == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
        ::execl("/bin/sh", "sh", "-c", command.constData(), nullptr);
        ::_exit(127);
    }
    m_processes << process;
    ::close(output[1]);
    QByteArray line;
    for (char byte = 0; ::read(output[0], &byte, 1) == 1 && byte != '\n';)
        line += byte;
    ::close(output[0]);
    if (line.isEmpty())
        qFatal("Didn't start: %s", command.constData());
    return line;
}

bool isInFront(qint64 pid)
{
    const auto active = Subprocess::run("/usr/bin/xdotool", {"getactivewindow", "getwindowpid"});
    return active.status == 0 && active.stdout.toLongLong() == pid;
}

} // namespace lumvane::test
