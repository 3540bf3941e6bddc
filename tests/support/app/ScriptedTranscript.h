#pragma once

#include "core/sessions/ClaudeSession.h"

#include <QJsonObject>

namespace lumvane::test {

// Writes to the transcript of a Claude Code session as that would.
class ScriptedTranscript {
public:
    // A session without a transcript gets an empty one.
    explicit ScriptedTranscript(const ClaudeSession& session);

    void person(const QString& text) const { append("user", {{"type", "text"}, {"text", text}}); }
    void agent(const QString& text) const { append("assistant", {{"type", "text"}, {"text", text}}); }
    // "Question 1", "Answer 1" and so on.
    void exchanges(int count) const;
    // Each step is its status and its title.
    void plan(const QList<std::pair<QString, QString>>& steps) const;
    // A call that succeeded.
    void tool(const QString& name, const QJsonObject& input) const;

private:
    void append(const QString& role, const QJsonObject& content) const;

    QString m_file;
};

} // namespace lumvane::test
