#include "runtime/LocalSocket.h"

#include "runtime/Failure.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace lumvane::runtime::LocalSocket {

namespace {

/// An address holds about a hundred bytes, so a longer path is reached through a descriptor of its folder.
class Address {
public:
    explicit Address(const std::filesystem::path& path)
    {
        std::string name = path;
        if (name.size() >= sizeof m_address.sun_path) {
            m_folder = Descriptor(::open(path.parent_path().c_str(), O_PATH | O_CLOEXEC));
            name = "/proc/self/fd/" + std::to_string(m_folder.get()) + "/" + path.filename().string();
        }
        if (name.size() >= sizeof m_address.sun_path)
            throw systemFailure("use the socket " + path.string(), ENAMETOOLONG);
        m_address.sun_family = AF_UNIX;
        name.copy(m_address.sun_path, name.size());
    }

    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&m_address); }

private:
    Descriptor m_folder;
    sockaddr_un m_address{};
};

Descriptor makeSocket()
{
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket)
        throw systemFailure("make a socket");
    return socket;
}

} // namespace

Descriptor listen(const std::filesystem::path& path)
{
    if (std::filesystem::is_socket(path))
        std::filesystem::remove(path);
    Descriptor socket = makeSocket();
    // Nobody can connect before listen(), so the mode is right in time.
    if (::bind(socket.get(), Address(path).get(), sizeof(sockaddr_un)) != 0 || ::chmod(path.c_str(), 0600) != 0
        || ::listen(socket.get(), SOMAXCONN) != 0)
        throw systemFailure("listen at " + path.string());
    return socket;
}

Descriptor connect(const std::filesystem::path& path)
{
    Descriptor socket = makeSocket();
    if (::connect(socket.get(), Address(path).get(), sizeof(sockaddr_un)) != 0)
        return Descriptor();
    if (!peerIsThisUser(socket))
        throw Failure("denied", "The socket " + path.string() + " belongs to another user.");
    return socket;
}

bool peerIsThisUser(const Descriptor& socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

std::pair<Descriptor, Descriptor> pair()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw systemFailure("make a socket");
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

} // namespace lumvane::runtime::LocalSocket
