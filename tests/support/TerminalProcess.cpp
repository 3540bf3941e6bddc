/*
 * Starts a script under /bin/sh on a new pseudo-terminal and keeps the controlling side, which
 * doesn't block. type() writes to that side, while output() drains it into a buffer that
 * waitForOutput() searches.
 */
#include "support/TerminalProcess.h"

#include "platform/Processes.h"
#include "support/Wait.h"

#include <array>
#include <csignal>

#include <fcntl.h>
#include <pty.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumvane::test {

TerminalProcess::TerminalProcess(const QByteArray& script)
{
    const winsize size{.ws_row = 40, .ws_col = 120};
    m_pid = ::forkpty(&m_terminal, nullptr, nullptr, &size);
    if (m_pid < 0)
        throw Failure("Couldn't open a terminal.");
    // execl() returns only when it fails. _exit() then ends the child without running the exit
    // handlers that it inherited from the test program.
    if (m_pid == 0) {
        ::execl("/bin/sh", "sh", "-c", script.constData(), nullptr);
        ::_exit(127);
    }
    ::fcntl(m_terminal, F_SETFL, O_NONBLOCK);
    ::fcntl(m_terminal, F_SETFD, FD_CLOEXEC);
    // The child takes its terminal only after the fork.
    while (Processes::isAlive(m_pid) && !Processes::tty(m_pid))
        ::sched_yield();
}

TerminalProcess::~TerminalProcess()
{
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL); // in case it has no group of its own yet
    ::close(m_terminal);
    ::waitpid(m_pid, nullptr, 0);
}

void TerminalProcess::type(const QByteArray& keys)
{
    for (qsizetype done = 0; done < keys.size();) {
        // A write may take part of the keys, or none when the terminal's buffer is full. The -1
        // then counts as 0, and the loop tries the rest again.
        const ssize_t count = ::write(m_terminal, keys.constData() + done, size_t(keys.size() - done));
        if (count < 0 && errno != EAGAIN && errno != EINTR)
            throw Failure("Couldn't type into the terminal.");
        done += std::max<ssize_t>(count, 0);
    }
}

QByteArray TerminalProcess::output()
{
    std::array<char, 4096> buffer;
    // Ends when nothing more is there to read now, and also when the script's side is closed.
    for (ssize_t count = 0; (count = ::read(m_terminal, buffer.data(), buffer.size())) > 0;)
        m_output.append(buffer.data(), count);
    return m_output;
}

bool TerminalProcess::waitForOutput(const QByteArray& text)
{
    return waitUntil([&] { return output().contains(text); });
}

} // namespace lumvane::test
