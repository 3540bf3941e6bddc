#pragma once

#include "core/transcripts/AgentVisual.h"

namespace lumvane {

// One message or one visual of a conversation.
struct TranscriptEntry {
    quint64 id = 0; // Stable across reads: where the entry's line begins in the transcript.
    QDateTime at; // invalid when the line has no time
    bool fromPerson = false;
    QString text;
    std::optional<AgentVisual> visual;

    bool operator==(const TranscriptEntry&) const = default;
    friend size_t qHash(const TranscriptEntry& entry, size_t seed = 0)
    {
        return RecordHash::of(std::tie(entry.id, entry.at, entry.fromPerson, entry.text, entry.visual), seed);
    }
};

} // namespace lumvane
