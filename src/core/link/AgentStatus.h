#pragma once

#include "base/RecordHash.h"
#include "base/Word.h"

namespace lumvane {

// What the agent in a terminal last reported about itself.
struct AgentStatus {
    enum class State { idle, working, blocked, done, error };

    Word<State> state; // or a word of the agent's own
    std::optional<QString> kind = {}; // what it waits for, when blocked
    std::optional<qint64> progress = {};
    std::optional<QString> app = {};
    std::optional<QString> title = {};
    std::optional<QString> msg = {};

    LUMVANE_RECORD(AgentStatus, state, kind, progress, app, title, msg)
    friend size_t qHash(const AgentStatus& record, size_t seed = 0) { return RecordHash::of(record, seed); }
};

LUMVANE_ENUM(AgentStatus::State, idle, working, blocked, done, error)

} // namespace lumvane
