#pragma once

#include "base/TaskScope.h"

#include <QTimer>

namespace lumvane {

// Repeats a step for as long as it lives, as a member of its owner. Steps never overlap: the interval is the pause
// between the end of one and the start of the next. A step's failure is logged and polling goes on.
class Poller {
public:
    enum class First { now, afterInterval };

    Poller();

    // `step` returns nothing or a Task<>. Starting again replaces the earlier step.
    template <typename Step>
    void start(Duration interval, Step step, First first = First::now)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Step&>>)
            begin(interval, [step]() mutable { return immediately(step); }, first);
        else
            begin(interval, std::move(step), first);
    }

    void stop();
    bool active() const { return bool(m_step); }

    // Runs the step now, or straight after the one under way.
    void trigger();

private:
    static Task<> immediately(std::function<void()> step);
    void begin(Duration interval, std::function<Task<>()> step, First first);
    void stepEnded();

    QTimer m_timer;
    std::function<Task<>()> m_step;
    bool m_running = false;
    bool m_again = false;
    TaskScope m_scope;
};

} // namespace lumvane
