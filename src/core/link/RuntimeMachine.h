/*
 * A record of one remote computer as the runtime describes it, where all but the id and name may
 * be absent. The members and the state names are each repeated in a macro, so both lists have to
 * change together.
 */
#pragma once

#include "base/RecordHash.h"
#include "base/Word.h"

namespace lumvane {

// Another computer that the runtime reaches.
struct RuntimeMachine {
    enum class State { connecting, connected, ready, up, disconnected };

    QString id; // begins the addresses of its terminals
    QString name;
    std::optional<QString> host = {};
    std::optional<QString> target = {};
    std::optional<Word<State>> state = {};
    std::optional<QString> why = {}; // explains the state
    std::optional<QString> version = {};
    std::optional<bool> temporary = {};

    // A missing state equals none of the three, so it counts as not connected, like connecting and
    // disconnected.
    bool connected() const { return state == State::connected || state == State::ready || state == State::up; }

    LUMVANE_RECORD(RuntimeMachine, id, name, host, target, state, why, version, temporary)
    friend size_t qHash(const RuntimeMachine& record, size_t seed = 0) { return RecordHash::of(record, seed); }
};

LUMVANE_ENUM(RuntimeMachine::State, connecting, connected, ready, up, disconnected)

} // namespace lumvane
