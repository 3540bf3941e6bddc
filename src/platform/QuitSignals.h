#pragma once

#include <QSocketNotifier>

#include <functional>

namespace lumvane {

// Turns SIGTERM, SIGHUP and SIGINT into a call from the event loop. The same signal again ends the process at once.
// Only one may exist at a time.
class QuitSignals {
public:
    explicit QuitSignals(std::function<void()> quit);
    ~QuitSignals();

private:
    QSocketNotifier m_notifier;
};

} // namespace lumvane
