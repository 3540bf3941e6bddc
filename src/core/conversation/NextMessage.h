#pragma once

#include "core/transcripts/TranscriptEntry.h"
#include "platform/LanguageModel.h"

// Suggests a short answer to an agent's closing question, with the language model on this computer.
namespace lumvane::NextMessage {

bool available();

// Nothing without a question, a model or a usable reply; never fails.
Task<std::optional<QString>> answer(QList<TranscriptEntry> entries,
                                    std::optional<LanguageModel::Respond> model = LanguageModel::system());

// The end of the agent's last message, when that asks something.
std::optional<QString> question(const QList<TranscriptEntry>& entries);

// The model's reply, if it is one short line that asks nothing back.
std::optional<QString> tidy(const QString& reply);

} // namespace lumvane::NextMessage
