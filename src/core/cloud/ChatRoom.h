#pragma once

#include "base/Json.h"

namespace lumvane::cloud {

// Who can be tagged in the workspace chat, and how.
struct ChatRoom {
    struct Handle {
        QString type;
        Uuid id;
        QString handle;
        LUMVANE_FIELDS(type, id, handle)
    };

    struct RoomAgent {
        Uuid id;
        QString label;
        std::optional<bool> inChat;
        LUMVANE_FIELDS(id, label, inChat)
    };

    std::optional<QList<Handle>> handles;
    std::optional<QList<RoomAgent>> agents;
    LUMVANE_FIELDS(handles, agents)

    // Without the "@": the handle that equals the agent's label, else its longest.
    std::optional<QString> handle(const Uuid& agent) const;
};

} // namespace lumvane::cloud
