#include "runtime/Timer.h"

#include "runtime/EventLoop.h"

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

namespace lumvane::runtime {

struct Timer::Wait : asio::steady_timer {
    using asio::steady_timer::steady_timer;
};

Timer::Timer(EventLoop& loop)
    : m_loop(loop)
{
}

void Timer::start(std::chrono::milliseconds delay, std::function<void()> action)
{
    m_wait = std::make_shared<Wait>(m_loop.context(), delay);
    // Cancelling doesn't recall a handler that is already queued, hence the weak pointer.
    m_wait->async_wait([this, wait = std::weak_ptr(m_wait), action = std::move(action)](std::error_code) {
        if (wait.expired())
            return;
        stop();
        action();
    });
}

void Timer::stop()
{
    m_wait.reset();
}

} // namespace lumvane::runtime
