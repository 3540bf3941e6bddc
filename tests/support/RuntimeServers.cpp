/*
 * Finds servers by asking their sockets, without a record of what was started: each core.sock
 * below a folder is connected to, and the kernel names the process behind it. Stopping a server
 * repeats that question until the answer changes. Openings stands apart and has inotify report
 * whether a file was opened.
 */
#include "support/RuntimeServers.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace lumvane::test {

namespace fs = std::filesystem;

namespace {

/// 0 when nobody listens.
pid_t listenerIn(const fs::path& folder)
{
    // Through a descriptor, as the path may be too long for an address.
    const int place = ::open(folder.c_str(), O_PATH | O_CLOEXEC);
    // With descriptor 7 the path is "/proc/self/fd/7/core.sock", 25 characters however deep the
    // folder lies. The address starts zeroed and the copy leaves its last byte alone, so the path
    // ends in a null.
    sockaddr_un address{AF_UNIX, {}};
    ("/proc/self/fd/" + std::to_string(place) + "/core.sock").copy(address.sun_path, sizeof address.sun_path - 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size);
    ::close(socket);
    ::close(place);
    return peer.pid;
}

} // namespace

std::map<fs::path, pid_t> runtimeServers(const fs::path& folder)
{
    std::map<fs::path, pid_t> servers;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
        if (entry->path().filename() != "core.sock")
            continue;
        const fs::path place = entry->path().parent_path();
        // A test may listen on such a socket itself, and must not be sent SIGTERM by
        // stopRuntimeServers().
        if (const pid_t pid = listenerIn(place); pid > 0 && pid != ::getpid())
            servers.emplace(place, pid);
    }
    return servers;
}

void stopRuntimeServers(const fs::path& folder)
{
    for (const auto& [place, pid] : runtimeServers(folder)) {
        ::kill(pid, SIGTERM);
        // Gives up quietly after 1000 pauses of 2 ms, about two seconds and the time of the
        // connects.
        for (int tries = 0; tries < 1000 && listenerIn(place) == pid; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

Openings::Openings(const fs::path& file)
    : m_watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_watch >= 0 && ::inotify_add_watch(m_watch, file.c_str(), IN_OPEN) >= 0)
        return;
    // Saved first, as close() may change errno.
    const int error = errno;
    if (m_watch >= 0)
        ::close(m_watch);
    throw std::system_error(error, std::system_category(), "Couldn't watch " + file.string());
}

Openings::~Openings()
{
    ::close(m_watch);
}

bool Openings::happened()
{
    // The descriptor doesn't block, so the loop ends once the queue is empty. What was read is
    // gone from it, which is why the answer is kept in a member.
    alignas(inotify_event) char events[4096];
    while (::read(m_watch, events, sizeof events) > 0)
        m_happened = true;
    return m_happened;
}

} // namespace lumvane::test
