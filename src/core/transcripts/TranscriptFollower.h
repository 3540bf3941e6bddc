#pragma once

#include "core/sessions/ClaudeSession.h"
#include "core/transcripts/TranscriptParser.h"

namespace lumvane {

// Follows the end of a transcript that an agent is appending to. It blocks: screens use SessionTranscript.
class TranscriptFollower {
public:
    explicit TranscriptFollower(ClaudeSession session);

    // Takes in what was appended since the last call. Any trouble gives the page as it stood.
    ConversationPage read();

private:
    enum class Start { atLine, midLine };

    bool continues(qint64 length) const;
    void readEnd(qint64 end);
    void takeLines(qint64 from, qint64 to, Start start);

    ClaudeSession m_session;
    std::optional<QString> m_file;
    qint64 m_offset = 0; // just past the last line taken in
    QByteArray m_seam; // the bytes before m_offset, by which a rewritten file is noticed
    TranscriptParser m_parser;
};

} // namespace lumvane
