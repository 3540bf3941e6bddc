#pragma once

#include "base/Poller.h"
#include "core/transcripts/SessionTranscript.h"

#include <QProperty>

namespace lumvane {

namespace cloud {
class CloudStore;
}

// The transcript of the outside session on screen, read while it is on screen, and a reply to suggest.
// Its getters can be watched.
class ConversationStore {
public:
    ConversationStore(const ClaudeSession& session, cloud::CloudStore& cloud);

    // Nothing until the first read has ended.
    std::optional<ConversationPage> page() const { return m_page; }
    // The agent's own, or else the guess.
    std::optional<QString> suggestion() const;
    // How many reads have ended, whether or not they changed the page.
    quint64 reads() const { return m_reads; }

    // Reads the session's transcript once a second with a new reader, which begins at its end, until `stop`. The page
    // read last stays meanwhile.
    void start(const ClaudeSession& session);
    // Also drops a guess under way.
    void stop();

    // Asks what the person might reply to the transcript as it stands, after a pause.
    void guess();
    void forgetGuess();

private:
    Task<> read();
    Task<> ask(QList<TranscriptEntry> entries);

    cloud::CloudStore& m_cloud;
    ClaudeSession m_session;
    SessionTranscript m_transcript;
    QProperty<std::optional<ConversationPage>> m_page;
    QProperty<std::optional<QString>> m_guess;
    QProperty<quint64> m_reads{0};
    Poller m_poller;
    TaskScope m_reading;
    TaskScope m_guessing;
};

} // namespace lumvane
