/*
 * Runs a follower's blocking reads on a worker thread, with a mutex that lets in one at a time.
 */
#include "core/transcripts/SessionTranscript.h"

#include "core/transcripts/TranscriptFollower.h"

#include <mutex>

namespace lumvane {

struct SessionTranscript::State {
    TranscriptFollower follower;
    std::mutex turn{};
};

SessionTranscript::SessionTranscript(const ClaudeSession& session)
    : m_state(new State{TranscriptFollower(session)})
{
}

Task<SessionTranscript::Page> SessionTranscript::read() const
{
    // The captured pointer keeps the state alive when the SessionTranscript goes first.
    return background([state = m_state] {
        const std::scoped_lock lock(state->turn);
        return state->follower.read();
    });
}

} // namespace lumvane
