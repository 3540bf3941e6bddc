#pragma once

#include "core/cloud/ChatRow.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// One row of the workspace chat: a message as a bubble beside its sender's face, or an event as a centred capsule.
class ChatLine : public View {
public:
    explicit ChatLine(const Live<cloud::ChatRow>& row);

    // The time alone on the day of `now`, else with its month and day.
    static QString timeText(const QDateTime& date, const QDateTime& now);
};

} // namespace lumvane
