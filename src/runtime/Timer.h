#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace lumvane::runtime {

class EventLoop;

/// Calls a function once, later. Nothing is called after stop(), another start() or the timer's end.
class Timer {
public:
    explicit Timer(EventLoop& loop);

    void start(std::chrono::milliseconds delay, std::function<void()> action);
    void stop();
    bool running() const { return m_wait != nullptr; }

private:
    struct Wait;
    EventLoop& m_loop;
    std::shared_ptr<Wait> m_wait;
};

} // namespace lumvane::runtime
