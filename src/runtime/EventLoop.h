#pragma once

#include "runtime/Launch.h"

#include <functional>
#include <memory>

namespace asio {
class io_context;
}

namespace lumvane::runtime {

/// The server's one thread: waits for descriptors, timers, signals and the end of child processes. A process has at
/// most one at a time.
class EventLoop {
public:
    using Spawner = std::function<pid_t(const Launch&)>;

    explicit EventLoop(Spawner spawner = spawn);
    ~EventLoop();

    asio::io_context& context();
    /// Runs until stop(), or a signal that asks the program to end.
    void run();
    void stop();

    /// `exited` gets the exit status; for a signal, 128 plus its number.
    pid_t start(const Launch& launch, std::function<void(int)> exited);
    /// Nobody is told of that child's end any more.
    void forget(pid_t pid);

private:
    void awaitSignal();
    void reap();

    struct State;
    std::unique_ptr<State> m_state;
    Spawner m_spawner;
    std::map<pid_t, std::function<void(int)>> m_children;
};

} // namespace lumvane::runtime
