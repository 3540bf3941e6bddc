#pragma once

#include "base/Poller.h"
#include "core/conversation/NextPrompt.h"
#include "core/link/RuntimeTerminal.h"
#include "core/transcripts/SessionTranscript.h"

#include <QDeadlineTimer>
#include <QProperty>

namespace lumvane {

class LocalSessionStore;
class RuntimeStore;
namespace cloud {
class CloudStore;
}

// Keeps a suggestion for the user's next prompt while one terminal's agent waits for it. It asks once for each turn,
// from the agent's transcript or else from its screen, and tells of no failure.
class SuggestedPrompt {
public:
    struct Timing {
        Duration interval = 1500ms;
        Duration retry = 60s; // after a failed request
    };

    SuggestedPrompt(RuntimeStore& runtime, LocalSessionStore& local, cloud::CloudStore& cloud);
    SuggestedPrompt(RuntimeStore& runtime, LocalSessionStore& local, cloud::CloudStore& cloud, Timing timing);

    // Forgets all about the terminal before, also an answer that is still on its way.
    void follow(const RuntimeTerminal& terminal);

    std::optional<QString> text() const { return m_text; }
    // Until the next turn.
    void dismiss() { m_text = std::nullopt; }

private:
    // The id of the transcript's last entry; nothing for a turn that is only known from the screen.
    using TurnKey = std::optional<quint64>;

    struct Turn {
        TurnKey key;
        QDeadlineTimer retryAt = QDeadlineTimer::Forever;
    };

    Task<> pass();
    Task<> ask(QList<NextPrompt::Turn> turns, QList<TranscriptEntry> entries);
    bool isWanted() const;
    bool waitsForUser() const;

    RuntimeStore& m_runtime;
    LocalSessionStore& m_local;
    cloud::CloudStore& m_cloud;
    Timing m_timing;
    RuntimeTerminal m_terminal;
    std::optional<SessionTranscript> m_transcript;
    std::optional<Turn> m_asked;
    QProperty<std::optional<QString>> m_text;
    Poller m_poller;
    TaskScope m_scope;
};

} // namespace lumvane
