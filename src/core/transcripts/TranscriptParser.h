#pragma once

#include "core/setup/CodingAgent.h"
#include "core/transcripts/ConversationPage.h"
#include "core/transcripts/TranscriptLines.h"

#include <QHash>
#include <QJsonObject>

namespace lumvane {

// Folds the lines of one transcript, in order, into a page.
class TranscriptParser {
public:
    explicit TranscriptParser(const QString& tool);

    // `offset` is where the line begins in its file.
    void take(QByteArrayView line, quint64 offset);

    ConversationPage& page() { return m_page; }

private:
    using Format = CodingAgent::Transcript;
    enum class Side { person, agent };

    // A tool call that becomes a visual once its result arrives.
    struct Call {
        QString tool;
        QJsonObject input;
        std::optional<QString> before;
    };

    bool mayMatter(QByteArrayView line) const;
    std::optional<TranscriptLines::Message> messageOf(const QJsonObject& line) const;
    QList<AgentVisual> visualsOf(const QJsonObject& line);
    void noteSends(const QJsonObject& line, quint64 offset);
    void append(TranscriptEntry entry);
    void applyToPlan(const QString& tool, const QJsonObject& input);

    QList<AgentVisual> claudeVisuals(const QJsonObject& line);
    void toolUsed(const QJsonObject& item);
    std::optional<AgentVisual> toolAnswered(const QJsonObject& item, const std::optional<QString>& cwd);

    void grokLine(const QJsonObject& line, quint64 offset);
    void grokChunk(Side side, const QJsonObject& line, quint64 offset);

    Format m_format;
    ConversationPage m_page;
    QHash<QString, Call> m_calls;
    QHash<QString, quint64> m_sends; // the unanswered calls of the message script, by call id
    std::optional<QString> m_lastResult;
    std::optional<Side> m_grokOpen; // whose message later chunks extend
};

} // namespace lumvane
