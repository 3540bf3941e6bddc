#pragma once

#include <QString>

namespace lumvane {

// Where an agent stands: `phase == AgentPhase::working`, `AgentPhase(AgentPhase::needs, "question")`.
struct AgentPhase {
    // In the order in which agents are listed. `done` is a finished turn that the user hasn't looked at.
    enum class State { needs, done, working, idle, ended };
    using enum State;

    AgentPhase(State state = idle, QString kind = {})
        : state(state)
        , kind(std::move(kind))
    {
    }

    State state;
    QString kind; // what it needs: "permission", "question", "trust", "error", or a word of the agent's own

    int rank() const { return static_cast<int>(state); }
    bool needsYou() const { return state == needs; }

    bool operator==(const AgentPhase&) const = default;
    bool operator==(State other) const { return state == other; }
};

} // namespace lumvane
