#pragma once

#include "ui/kit/Value.h"

#include <QString>

#include <optional>

namespace lumvane {

// What a conversation hands down to everything that it shows. Text that belongs to no session has neither.
struct ConversationEnvironment {
    // Where the agent's relative paths start.
    Value<std::optional<QString>> sessionFolder = {};
    // The composer's text, to which an agent's page may add a prompt.
    std::optional<Binding<QString>> draftMessage = {};
};

} // namespace lumvane
