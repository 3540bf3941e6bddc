#pragma once

#include "core/history/PastSession.h"
#include "core/link/RuntimeTerminal.h"
#include "core/sessions/ClaudeSession.h"

#include <variant>

namespace lumvane {

// One row of a session list: a terminal of ours, a session that runs outside, or one that has ended.
struct ListedSession {
    std::variant<RuntimeTerminal, ClaudeSession, PastSession> session;
    int depth = 0; // how many parents a terminal stands under

    const RuntimeTerminal* terminal() const { return std::get_if<RuntimeTerminal>(&session); }
    const ClaudeSession* outside() const { return std::get_if<ClaudeSession>(&session); }
    const PastSession* past() const { return std::get_if<PastSession>(&session); }

    // "t:", "s:" or "p:" and the session's own id.
    QString id() const;
    QString tool() const;

    bool operator==(const ListedSession&) const = default;
};

} // namespace lumvane
