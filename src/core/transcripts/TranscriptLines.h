#pragma once

#include "core/transcripts/AgentVisual.h"

#include <QJsonObject>

// What single lines of the agents' transcripts say. A line of any other shape says nothing.
namespace lumvane::TranscriptLines {

// Marks the prompts with which Lumvane wakes a session; they are no part of the conversation.
inline constexpr QStringView wakeMark = u"sent you a message through Lumvane; it is in your context";

struct Message {
    bool fromPerson = false;
    QString text;
    bool wakes = false; // Lumvane's prompt that woke the agent: none of the conversation's words, but a turn of it

    bool operator==(const Message&) const = default;
};

// The trimmed text of a string, or of a list of content blocks.
QString words(const QJsonValue& value);

// What the person typed, without all that the tools add to a prompt.
std::optional<QString> typed(const QString& text);

std::optional<Message> claudeMessage(const QJsonObject& line);
std::optional<Message> codexMessage(const QJsonObject& line);
std::optional<Message> antigravityMessage(const QJsonObject& line);

// Whether a shell command runs the message script's `send`, by its name or its path.
bool sendsMessage(const QString& command);

// The command of one that Codex has run.
std::optional<QString> codexCommand(const QJsonObject& line);

// The arguments of the calls of Codex's plan tool on a line, in order: of a call made directly, or of those made in the
// code that Codex gives its `exec` tool, which is where it reaches the tool when that is the only way it is offered.
QList<QJsonObject> codexPlanCall(const QJsonObject& line);

QList<AgentVisual> codexVisuals(const QJsonObject& line);
QList<AgentVisual> antigravityVisuals(const QJsonObject& line);

} // namespace lumvane::TranscriptLines
