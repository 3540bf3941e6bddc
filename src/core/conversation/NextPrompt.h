#pragma once

#include "base/Json.h"
#include "core/transcripts/TranscriptEntry.h"

// What is sent to the hosted service to have it suggest the user's next prompt, and what is made of its answer.
namespace lumvane::NextPrompt {

struct Turn {
    QString from; // "you" or "agent"
    QString text;
    LUMVANE_RECORD(Turn, from, text)
};

// The last few turns; nothing unless the agent spoke last.
std::optional<QList<Turn>> turns(const QList<TranscriptEntry>& entries);
// For an agent without a transcript: what its terminal shows, unless that is next to nothing.
std::optional<QList<Turn>> turns(const QString& screen);

QJsonObject body(const QString& tool, const QList<Turn>& turns);

// The suggestion, if it is one short line.
std::optional<QString> tidy(const std::optional<QString>& prompt);

} // namespace lumvane::NextPrompt
