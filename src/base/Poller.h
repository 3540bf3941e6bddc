#pragma once

#include "base/Beat.h"
#include "base/TaskScope.h"

namespace lumvane {

// Repeats a step for as long as it lives, as a member of its owner. Steps never overlap. By default the interval is
// the pause between the end of one and the start of the next; at a fixed pace steps start on a beat counted from the
// start, and beats that come while a step is under way start one more straight after it. A step's failure is logged
// and polling goes on.
class Poller {
public:
    enum class First { now, afterInterval };
    enum class Pace { afterEach, fixed };

    explicit Poller(BeatClock& clock = BeatClock::events());

    // `step` returns nothing or a Task<>. Starting again replaces the earlier step.
    template <typename Step>
    void start(Duration interval, Step step, First first = First::now, Pace pace = Pace::afterEach)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Step&>>)
            begin(interval, [step]() mutable { return immediately(step); }, first, pace);
        else
            begin(interval, std::move(step), first, pace);
    }

    void stop();
    bool active() const { return bool(m_step); }

    // Runs the step now, or straight after the one under way.
    void trigger();

private:
    static Task<> immediately(std::function<void()> step);
    void begin(Duration interval, std::function<Task<>()> step, First first, Pace pace);
    void stepEnded();

    Beat m_beat;
    Duration m_interval{};
    Pace m_pace = Pace::afterEach;
    std::function<Task<>()> m_step;
    bool m_running = false;
    bool m_again = false;
    TaskScope m_scope;
};

} // namespace lumvane
