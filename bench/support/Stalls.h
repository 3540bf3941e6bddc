#pragma once

#include <QElapsedTimer>
#include <QTimer>

namespace lumvane::bench {

// The longest time, in milliseconds, in which the event loop came to no timer while this lived.
class Stalls {
public:
    Stalls()
    {
        m_since.start();
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.callOnTimeout([this] { longest = std::max(longest, double(m_since.restart())); });
        m_tick.start(1);
    }

    double longest = 0;

private:
    QElapsedTimer m_since;
    QTimer m_tick;
};

} // namespace lumvane::bench
