#include "runtime/Pty.h"

#include "runtime/Failure.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace lumvane::runtime {

namespace {

constexpr std::chrono::milliseconds pauseLength{60};
constexpr std::size_t mostUnread = 8 << 20;

Descriptor openMaster()
{
    Descriptor master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0)
        throw systemFailure("open a terminal");
    return master;
}

} // namespace

Pty::Pty(EventLoop& loop, std::function<void(std::string_view)> output)
    : m_master(loop, openMaster(), {.received = std::move(output), .drained = [this] { awaitPause(); }})
    , m_device(::ptsname(m_master.descriptor()))
    , m_slave(::open(m_device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC))
    , m_pause(loop)
{
    termios settings{};
    if (!m_slave || ::tcgetattr(m_slave.get(), &settings) != 0)
        throw systemFailure("open a terminal");
    settings.c_iflag |= IUTF8;
    ::tcsetattr(m_slave.get(), TCSANOW, &settings);
}

void Pty::resize(Size size)
{
    const winsize window{static_cast<unsigned short>(size.rows), static_cast<unsigned short>(size.columns), 0, 0};
    ::ioctl(m_master.descriptor(), TIOCSWINSZ, &window);
}

pid_t Pty::foregroundGroup() const
{
    return std::max(::tcgetpgrp(m_master.descriptor()), 0);
}

bool Pty::type(std::string_view bytes)
{
    if (m_master.backlog() + m_heldBytes >= mostUnread)
        return false;
    if (m_held.empty()) {
        m_master.write(bytes);
    } else {
        m_held.back() += bytes;
        m_heldBytes += bytes.size();
    }
    return true;
}

void Pty::pause()
{
    if (m_held.empty() || !m_held.back().empty())
        m_held.emplace_back();
    awaitPause();
}

void Pty::awaitPause()
{
    if (m_held.empty() || m_pause.running() || m_master.backlog() > 0)
        return;
    m_pause.start(pauseLength, [this] {
        m_master.write(m_held.front());
        m_heldBytes -= m_held.front().size();
        m_held.pop_front();
        awaitPause();
    });
}

} // namespace lumvane::runtime
