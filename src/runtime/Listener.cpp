#include "runtime/Listener.h"

#include "runtime/EventLoop.h"
#include "runtime/Failure.h"
#include "runtime/Files.h"
#include "runtime/LocalSocket.h"

#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <sys/file.h>

namespace lumvane::runtime {

struct Listener::Socket : asio::posix::stream_descriptor {
    using asio::posix::stream_descriptor::stream_descriptor;
};

std::unique_ptr<Listener> Listener::claim(EventLoop& loop, const std::filesystem::path& socket)
{
    Files::makePrivateFolder(socket.parent_path());
    const std::string lockFile = socket.string() + ".lock";
    Descriptor lock(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock)
        throw systemFailure("open " + lockFile);
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0)
        return std::make_unique<Listener>(loop, std::move(lock), LocalSocket::listen(socket));
    if (errno != EWOULDBLOCK)
        throw systemFailure("lock " + lockFile);
    return nullptr;
}

Listener::Listener(EventLoop& loop, Descriptor lock, Descriptor socket)
    : m_lock(std::move(lock))
    , m_socket(std::make_shared<Socket>(loop.context(), socket.release()))
    , m_retry(loop)
{
    m_socket->non_blocking(true);
}

Listener::~Listener() = default;

void Listener::start(std::function<void(Descriptor)> accepted)
{
    m_accepted = std::move(accepted);
    awaitConnection();
}

void Listener::awaitConnection()
{
    m_socket->async_wait(Socket::wait_read, [this, socket = std::weak_ptr(m_socket)](std::error_code) {
        if (!socket.expired())
            accept();
    });
}

void Listener::accept()
{
    Descriptor connection(::accept4(m_socket->native_handle(), nullptr, nullptr, SOCK_CLOEXEC));
    // Out of descriptors, the socket stays readable: asking again at once would spin.
    if (!connection && errno != EAGAIN)
        return m_retry.start(std::chrono::milliseconds(100), [this] { awaitConnection(); });
    if (connection && LocalSocket::peerIsThisUser(connection))
        m_accepted(std::move(connection));
    awaitConnection();
}

} // namespace lumvane::runtime
