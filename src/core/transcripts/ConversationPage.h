#pragma once

#include "core/transcripts/SessionPlan.h"
#include "core/transcripts/TranscriptEntry.h"

namespace lumvane {

// The newest stretch of an outside session's conversation.
struct ConversationPage {
    // A call of the message script's `send`: of the agent's words, only those written before it can be what it sent.
    struct Send {
        quint64 id = 0; // its place among the entries' ids
        QDateTime began; // invalid when unknown
        QDateTime ended; // invalid while it runs

        bool operator==(const Send&) const = default;
    };

    QList<TranscriptEntry> entries; // oldest first
    bool hasEarlier = false;
    std::optional<QString> suggestion; // a reply that the agent offered the person
    std::optional<SessionPlan> plan;
    QList<Send> sends; // oldest first
    QList<quint64> wakes; // where Lumvane's prompts that woke the agent began a turn, among the entries' ids

    // Drops the oldest entries beyond `most`.
    void keepNewest(qsizetype most)
    {
        if (entries.size() <= most)
            return;
        entries = entries.last(most);
        hasEarlier = true;
        const quint64 first = entries.first().id;
        sends.removeIf([first](const Send& send) { return send.id < first; });
        wakes.removeIf([first](quint64 wake) { return wake < first; });
    }

    bool operator==(const ConversationPage&) const = default;
};

} // namespace lumvane
