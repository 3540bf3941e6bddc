#pragma once

#include <QDateTime>

// Keeps ages such as "5m" true while nothing else changes.
namespace lumvane::MinuteClock {

// The time. A watch that reads it runs again every minute.
QDateTime now();

} // namespace lumvane::MinuteClock
