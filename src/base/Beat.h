#pragma once

#include "base/Task.h"

#include <QList>
#include <QTimer>

#include <functional>

namespace lumvane {

class BeatClock;

// Calls a function at a fixed interval counted from its start, however long what each call sets going takes, until it
// is stopped or destroyed. Beats missed while the event loop was busy are not made up.
class Beat {
public:
    explicit Beat(BeatClock& clock);
    Beat();
    ~Beat();
    Q_DISABLE_COPY_MOVE(Beat)

    // Starting again replaces the earlier function and counts from now.
    void start(Duration interval, std::function<void()> tick);
    void stop();

private:
    friend class BeatClock;
    void fire() const;

    BeatClock* m_clock;
    QTimer m_timer; // for the event loop's clock
    std::function<void()> m_tick;
    Duration m_interval{};
    Duration m_due{}; // for a clock moved by hand
};

// What beats keep time by: the event loop's timers, or in a test a clock that is moved on by hand.
class BeatClock {
public:
    // The event loop's.
    static BeatClock& events();

    // One moved by hand, which stands still until `advance` moves it.
    BeatClock() = default;
    ~BeatClock();
    Q_DISABLE_COPY_MOVE(BeatClock)

    // Moves the clock on, calling each beat as it falls due on the way, earliest first.
    void advance(Duration by);

private:
    friend class Beat;
    struct Events { };
    explicit BeatClock(Events /*unused*/)
        : m_byHand(false)
    {
    }

    bool m_byHand = true;
    Duration m_now{};
    QList<Beat*> m_beats;
};

} // namespace lumvane
