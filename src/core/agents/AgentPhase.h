#pragma once

#include "base/Word.h"

namespace lumvane {

// Where an agent stands: `phase == AgentPhase::working`, `AgentPhase(AgentPhase::needs, AgentPhase::question)`.
struct AgentPhase {
    // In the order in which agents are listed. `done` is a finished turn that the user hasn't looked at.
    enum class State { needs, done, working, idle, ended };
    using enum State;

    // What it needs; an agent may also report a word of its own.
    enum class Need { permission, question, trust, error, auth };
    using enum Need;

    AgentPhase(State state = idle, Word<Need> kind = {})
        : state(state)
        , kind(std::move(kind))
    {
    }

    State state;
    Word<Need> kind;

    int rank() const { return static_cast<int>(state); }
    bool needsYou() const { return state == needs; }

    bool operator==(const AgentPhase&) const = default;
    bool operator==(State other) const { return state == other; }
};

LUMVANE_ENUM(AgentPhase::Need, permission, question, trust, error, auth)

} // namespace lumvane
