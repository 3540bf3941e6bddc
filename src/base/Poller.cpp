/*
 * Drives one step at a time from a beat or a direct trigger. A run goes through the scope, whose
 * completion callback either starts a requested rerun or, when pausing after each step, sets the
 * beat again. Stopping clears the step and both flags, so a later start begins afresh.
 */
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

Poller::Poller(BeatClock& clock)
    : m_beat(clock)
{
}

Task<> Poller::immediately(std::function<void()> step)
{
    step();
    co_return;
}

void Poller::begin(Duration interval, std::function<Task<>()> step, First first, Pace pace)
{
    stop();
    m_step = std::move(step);
    m_interval = interval;
    m_pace = pace;
    if (pace == Pace::fixed || first == First::afterInterval)
        m_beat.start(interval, [this] { trigger(); });
    if (first == First::now)
        trigger();
}

void Poller::stop()
{
    m_scope.restart();
    m_beat.stop();
    m_step = nullptr;
    m_running = false;
    m_again = false;
}

void Poller::trigger()
{
    if (!m_step)
        return;
    if (std::exchange(m_running, true)) {
        // A flag, not a count: three triggers during one run give a single rerun.
        m_again = true;
        return;
    }
    if (m_pace == Pace::afterEach)
        m_beat.stop();
    const CancelToken token = m_scope.token();
    auto run = runLogged(m_step);
    // The step may have stopped or destroyed the poller, so the local token is asked before any
    // member is touched.
    if (!token.cancelled())
        m_scope.run(std::move(run), [this] { stepEnded(); });
}

void Poller::stepEnded()
{
    // Cleared first, or the trigger below would only ask for another rerun.
    m_running = false;
    if (std::exchange(m_again, false))
        trigger();
    else if (m_pace == Pace::afterEach)
        m_beat.start(m_interval, [this] { trigger(); });
}

} // namespace lumvane
