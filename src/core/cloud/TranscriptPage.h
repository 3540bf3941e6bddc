#pragma once

#include "base/Json.h"

namespace lumvane::cloud {

// A page of a machine session's transcript.
struct TranscriptPage {
    struct Event {
        qint64 seq = 0;
        QString role;
        std::optional<QString> tool;
        std::optional<QString> text;
        std::optional<QDateTime> at;
        LUMVANE_RECORD(Event, seq, role, tool, text, at)

        qint64 id() const { return seq; }
    };

    QList<Event> events;
    std::optional<qint64> nextAfter; // absent at the current end
    std::optional<qint64> total;
    std::optional<bool> truncated;
    LUMVANE_RECORD(TranscriptPage, events, nextAfter, total, truncated)
};

} // namespace lumvane::cloud
