#include "support/RuntimeServers.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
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

// The pipes that a process holds, by the kernel's names ("pipe:[4026]"), which both ends share.
std::set<std::string> pipesOf(pid_t pid)
{
    std::set<std::string> pipes;
    std::error_code error;
    for (fs::directory_iterator entry("/proc/" + std::to_string(pid) + "/fd", error), end; entry != end;
         entry.increment(error)) {
        const std::string target = fs::read_symlink(entry->path(), error).string();
        if (target.starts_with("pipe:"))
            pipes.insert(target);
    }
    return pipes;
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
        if (const pid_t pid = listenerIn(place); pid > 0 && pid != ::getpid())
            servers.emplace(place, pid);
    }
    return servers;
}

void stopRuntimeServers(const fs::path& folder)
{
    for (const auto& [place, pid] : runtimeServers(folder)) {
        ::kill(pid, SIGTERM);
        for (int tries = 0; tries < 1000 && listenerIn(place) == pid; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool servesTheLinkOf(const fs::path& folder, pid_t client)
{
    const std::set<std::string> theirs = pipesOf(client);
    return std::ranges::any_of(runtimeServers(folder), [&](const auto& server) {
        return std::ranges::any_of(pipesOf(server.second), [&](const auto& pipe) { return theirs.contains(pipe); });
    });
}

} // namespace lumvane::test
