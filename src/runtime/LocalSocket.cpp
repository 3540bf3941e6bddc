#include "runtime/LocalSocket.h"

#include "runtime/Failure.h"

#include <cstring>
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

/// Bytes, and room for two descriptors.
struct Message {
    using Descriptors = std::array<int, 2>;

    iovec bytes;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(Descriptors))]{};
    msghdr header{.msg_iov = &bytes, .msg_iovlen = 1, .msg_control = control, .msg_controllen = sizeof control};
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

bool sendStandardStreams(const Descriptor& socket, char byte)
{
    const Message::Descriptors streams{STDIN_FILENO, STDOUT_FILENO};
    Message message{{&byte, 1}};
    cmsghdr* rights = CMSG_FIRSTHDR(&message.header);
    *rights = {CMSG_LEN(sizeof streams), SOL_SOCKET, SCM_RIGHTS};
    std::memcpy(CMSG_DATA(rights), streams.data(), sizeof streams);
    return ::sendmsg(socket.get(), &message.header, MSG_NOSIGNAL) == 1;
}

ssize_t receive(int socket, std::span<char> buffer, StreamPair& streams)
{
    Message message{{buffer.data(), buffer.size()}};
    const ssize_t count = ::recvmsg(socket, &message.header, MSG_CMSG_CLOEXEC);
    const cmsghdr* rights = count > 0 ? CMSG_FIRSTHDR(&message.header) : nullptr;
    if (rights && rights->cmsg_type == SCM_RIGHTS) {
        Message::Descriptors given{-1, -1};
        std::memcpy(given.data(), CMSG_DATA(rights), std::min(sizeof given, rights->cmsg_len - CMSG_LEN(0)));
        streams = {Descriptor(given[0]), Descriptor(given[1])};
    }
    return count;
}

} // namespace lumvane::runtime::LocalSocket
