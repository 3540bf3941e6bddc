#pragma once

#include "base/Dates.h"
#include "core/usage/BurnRate.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// One limit of a plan: how full it is, how fast it fills, and when it resets.
class LimitRow : public View {
public:
    LimitRow(const Live<UsageLimit>& limit, const Value<std::optional<BurnRate>>& burn,
             const Clock& clock = Dates::now);

    static Color fillColor(qint64 percent);
};

} // namespace lumvane
