#pragma once

#include "base/Json.h"

namespace lumvane {

// Another computer that the runtime reaches.
struct RuntimeMachine {
    QString id; // begins the addresses of its terminals
    QString name;
    std::optional<QString> host = {};
    std::optional<QString> target = {};
    std::optional<QString> state = {};
    std::optional<QString> why = {}; // explains the state
    std::optional<QString> version = {};
    std::optional<bool> temporary = {};

    bool connected() const { return state == "connected" || state == "ready" || state == "up"; }

    LUMVANE_RECORD(RuntimeMachine, id, name, host, target, state, why, version, temporary)
};

} // namespace lumvane
