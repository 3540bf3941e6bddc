#include "runtime/EventLoop.h"

#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>
#include <sys/wait.h>

namespace lumvane::runtime {

struct EventLoop::State {
    asio::io_context context{1};
    asio::signal_set signals{context, SIGCHLD};
};

EventLoop::EventLoop(Spawner spawner)
    : m_state(std::make_unique<State>())
    , m_spawner(std::move(spawner))
{
    std::signal(SIGPIPE, SIG_IGN);
    awaitSignal();
}

EventLoop::~EventLoop() = default;

asio::io_context& EventLoop::context()
{
    return m_state->context;
}

void EventLoop::run()
{
    m_state->signals.add(SIGTERM);
    m_state->signals.add(SIGINT);
    context().run();
}

void EventLoop::stop()
{
    context().stop();
}

pid_t EventLoop::start(const Launch& launch, std::function<void(int)> exited)
{
    const pid_t pid = m_spawner(launch);
    m_children[pid] = std::move(exited);
    return pid;
}

void EventLoop::forget(pid_t pid)
{
    m_children.erase(pid);
}

void EventLoop::awaitSignal()
{
    m_state->signals.async_wait([this](std::error_code error, int signal) {
        if (error)
            return;
        awaitSignal();
        signal == SIGCHLD ? reap() : stop();
    });
}

void EventLoop::reap()
{
    constexpr int signalled = 128;
    int status = 0;
    for (pid_t pid; (pid = ::waitpid(-1, &status, WNOHANG)) > 0;) {
        if (const auto child = m_children.extract(pid))
            child.mapped()(WIFEXITED(status) ? WEXITSTATUS(status) : signalled + WTERMSIG(status));
    }
}

} // namespace lumvane::runtime
