#pragma once

#include <QDateTime>

#include <chrono>

// Keeps ages such as "5m" true while nothing else changes.
namespace lumvane::MinuteClock {

// The time. A watch that reads it runs again every minute.
QDateTime now();

// For a test: while it lives the time stands still, and moves only by `advance`, which wakes the watches that read it
// as a minute passing does.
class ByHand {
public:
    ByHand();
    ~ByHand();
    ByHand(const ByHand&) = delete;
    ByHand& operator=(const ByHand&) = delete;

    void advance(std::chrono::seconds by);
};

} // namespace lumvane::MinuteClock
