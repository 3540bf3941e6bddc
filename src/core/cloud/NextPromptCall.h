#pragma once

#include "base/Json.h"

// What is sent to the hosted service to have it suggest the user's next prompt, and what is made of its answer.
namespace lumvane::NextPrompt {

struct Turn {
    QString from; // "you" or "agent"
    QString text;
    LUMVANE_RECORD(Turn, from, text)
};

QJsonObject body(const QString& tool, const QList<Turn>& turns);

// The suggestion, if it is one short line.
std::optional<QString> tidy(const std::optional<QString>& prompt);

} // namespace lumvane::NextPrompt
