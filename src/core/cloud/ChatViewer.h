#pragma once

#include "base/Json.h"

namespace lumvane::cloud {

// The signed-in user as a member of the workspace chat.
struct ChatViewer {
    Uuid memberId;
    std::optional<QString> spriteSeed;
    LUMVANE_RECORD(ChatViewer, memberId, spriteSeed)
};

} // namespace lumvane::cloud
