#pragma once

#include "runtime/Descriptor.h"
#include "runtime/Timer.h"

#include <filesystem>

namespace lumvane::runtime {

/// Holds a session's socket, which one process can at a time, and accepts its user's connections.
class Listener {
public:
    /// Null when another server holds the socket.
    static std::unique_ptr<Listener> claim(EventLoop& loop, const std::filesystem::path& socket);

    Listener(EventLoop& loop, Descriptor lock, Descriptor socket);
    ~Listener();

    void start(std::function<void(Descriptor)> accepted);

private:
    void awaitConnection();
    void accept();

    struct Socket;
    Descriptor m_lock;
    std::shared_ptr<Socket> m_socket;
    std::function<void(Descriptor)> m_accepted;
    Timer m_retry;
};

} // namespace lumvane::runtime
