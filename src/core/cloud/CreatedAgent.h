#pragma once

#include "base/Json.h"

namespace lumvane::cloud {

// A new cloud agent, with the setup prompt that holds its key.
struct CreatedAgent {
    Uuid agentId;
    Uuid workspaceId;
    QString name;
    QString runtime;
    QString prompt;
    std::optional<QString> connect;
    LUMVANE_RECORD(CreatedAgent, agentId, workspaceId, name, runtime, prompt, connect)

    bool pairs() const { return connect == "pair"; }
};

} // namespace lumvane::cloud
