#pragma once

#include "base/Task.h"
#include "core/sessions/ClaudeSession.h"
#include "core/transcripts/ConversationPage.h"

#include <memory>

namespace lumvane {

// The conversation of one outside session, for a screen that polls it. It holds no file open between reads.
class SessionTranscript {
public:
    using Page = ConversationPage;

    explicit SessionTranscript(const ClaudeSession& session);

    // The current page, read on a worker thread. Never fails; reads take turns, and may outlive the reader.
    Task<Page> read() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace lumvane
