#pragma once

#include "core/transcripts/SessionPlan.h"
#include "core/transcripts/TranscriptEntry.h"

namespace lumvane {

// The newest stretch of an outside session's conversation.
struct ConversationPage {
    QList<TranscriptEntry> entries; // oldest first
    bool hasEarlier = false;
    std::optional<QString> suggestion; // a reply that the agent offered the person
    std::optional<SessionPlan> plan;

    // Drops the oldest entries beyond `most`.
    void keepNewest(qsizetype most)
    {
        if (entries.size() <= most)
            return;
        entries = entries.last(most);
        hasEarlier = true;
    }

    bool operator==(const ConversationPage&) const = default;
};

} // namespace lumvane
