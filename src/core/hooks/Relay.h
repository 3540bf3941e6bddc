#pragma once

#include "core/hooks/Messages.h"
#include "core/sessions/ClaudeSession.h"

// Carrying a text from one session to another, and its answer back.
namespace lumvane::Relay {

// Without a sender the message is the person's own; only that kind wakes its recipient. `live` holds the ids of the
// sessions that are running, from which the sender's address in the reply command sets it apart.
Messages::Message send(const std::optional<ClaudeSession>& from, const ClaudeSession& to, const QString& body,
                       const QString& personName, bool wake, const QStringList& live = {});

// An answer, back to the session that asked.
Messages::Message deliver(const QString& from, const QString& fromName, const QString& fromTool,
                          const ClaudeSession& to, const QString& body, const QString& via,
                          const QStringList& live = {});

// An answer to the person, who reads it in the log.
void logAnswer(const ClaudeSession& from, const QString& toPerson, const QString& body);

// What is typed to wake a session that has messages from these senders. It begins with our own words, and of each name
// only what no tool can take for a command is left. It holds TranscriptLines::wakeMark, by which conversations hide it.
QString wakeNotice(const QStringList& from);

// The notice with what a headless turn needs to know besides.
QString wakePrompt(const QStringList& from);

// The image files that the text names and that haven't changed since it was sent.
QStringList imagePaths(const QString& text, const std::optional<QString>& cwd, const QDateTime& sentAt);

} // namespace lumvane::Relay
