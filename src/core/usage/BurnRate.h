#pragma once

#include "core/usage/UsageHistory.h"

namespace lumvane {

// How fast a limit is being used up: since its window began, or over the last day when the window is long.
struct BurnRate {
    double rate = 0; // percentage points a second
    QDateTime since;
    std::optional<QDateTime> runsOut; // only when that is before the reset

    // Nothing while too little of the window has passed, or when the limit is used up.
    static std::optional<BurnRate> measure(const UsageLimit& limit, const QList<UsageReading>& history);

    bool operator==(const BurnRate&) const = default;
};

} // namespace lumvane
