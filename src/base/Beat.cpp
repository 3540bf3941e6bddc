#include "base/Beat.h"

#include <algorithm>

namespace lumvane {

Beat::Beat(BeatClock& clock)
    : m_clock(&clock)
{
    // A repeating timer keeps to its beat: each timeout is set from the one before, not from when it was handled.
    m_timer.callOnTimeout([this] { fire(); });
}

Beat::Beat()
    : Beat(BeatClock::events())
{
}

Beat::~Beat()
{
    stop();
}

void Beat::start(Duration interval, std::function<void()> tick)
{
    stop();
    m_tick = std::move(tick);
    if (!m_clock->m_byHand) {
        m_timer.start(interval);
        return;
    }
    m_interval = std::max(interval, Duration(1)); // else the clock would never get past a beat
    m_due = m_clock->m_now + m_interval;
    m_clock->m_beats.append(this);
}

// The function may start or stop this beat, which replaces it while it runs.
void Beat::fire() const
{
    const std::function<void()> tick = m_tick;
    if (tick)
        tick();
}

void Beat::stop()
{
    m_timer.stop();
    m_tick = nullptr;
    m_clock->m_beats.removeAll(this);
}

BeatClock& BeatClock::events()
{
    static BeatClock clock{Events{}};
    return clock;
}

BeatClock::~BeatClock()
{
    for (Beat* beat : std::exchange(m_beats, {})) {
        beat->m_tick = nullptr;
        beat->m_clock = &events();
    }
}

void BeatClock::advance(Duration by)
{
    const Duration end = m_now + by;
    // A beat may stop or start beats, so the earliest is looked for afresh after each.
    for (;;) {
        const auto next = std::ranges::min_element(m_beats, {}, &Beat::m_due);
        if (next == m_beats.end() || (*next)->m_due > end)
            break;
        Beat* beat = *next;
        m_now = beat->m_due;
        beat->m_due += beat->m_interval;
        beat->fire();
    }
    m_now = end;
}

} // namespace lumvane
