#pragma once

#include "base/Json.h"

namespace lumvane {

// What the agent in a terminal last reported about itself.
struct AgentStatus {
    QString state; // "idle", "working", "blocked", "done", "error", or a word of the agent's own
    std::optional<QString> kind = {};
    std::optional<qint64> progress = {};
    std::optional<QString> app = {};
    std::optional<QString> title = {};
    std::optional<QString> msg = {};

    LUMVANE_RECORD(AgentStatus, state, kind, progress, app, title, msg)
};

} // namespace lumvane
