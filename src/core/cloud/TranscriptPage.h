#pragma once

#include "base/Word.h"

namespace lumvane::cloud {

// A page of a machine session's transcript.
struct TranscriptPage {
    // Who produced an event, in the backend's words.
    enum class Role { user, assistant, tool };

    struct Event {
        qint64 seq = 0;
        Word<Role> role;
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

LUMVANE_ENUM(TranscriptPage::Role, user, assistant, tool)

} // namespace lumvane::cloud
