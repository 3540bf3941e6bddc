#include "base/Poller.h"

namespace lumvane {
namespace {

// Holds the step, so that it outlives its run even when it stops or destroys the poller.
Task<> runLogged(std::function<Task<>()> step)
{
    try {
        co_await step();
    } catch (const Cancelled&) {
        co_return;
    } catch (const std::exception& error) {
        qWarning().noquote() << describe(error);
    }
}

} // namespace

Poller::Poller()
{
    m_timer.setSingleShot(true);
    m_timer.callOnTimeout([this] { trigger(); });
}

Task<> Poller::immediately(std::function<void()> step)
{
    step();
    co_return;
}

void Poller::begin(Duration interval, std::function<Task<>()> step, First first)
{
    stop();
    m_step = std::move(step);
    m_timer.setInterval(interval);
    if (first == First::now)
        trigger();
    else
        m_timer.start();
}

void Poller::stop()
{
    m_scope.restart();
    m_timer.stop();
    m_step = nullptr;
    m_running = false;
    m_again = false;
}

void Poller::trigger()
{
    if (!m_step)
        return;
    if (std::exchange(m_running, true)) {
        m_again = true;
        return;
    }
    m_timer.stop();
    const CancelToken token = m_scope.token();
    auto run = runLogged(m_step);
    if (!token.cancelled())
        m_scope.run(std::move(run), [this] { stepEnded(); });
}

void Poller::stepEnded()
{
    m_running = false;
    if (std::exchange(m_again, false))
        trigger();
    else
        m_timer.start();
}

} // namespace lumvane
