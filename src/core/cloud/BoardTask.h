#pragma once

#include "base/Json.h"

namespace lumvane::cloud {

// A task on a goal's board.
struct BoardTask {
    Uuid id;
    QString title;
    QString status;
    std::optional<Uuid> assigneeAgentId;
    std::optional<QString> assigneeName;
    LUMVANE_RECORD(BoardTask, id, title, status, assigneeAgentId, assigneeName)

    bool held() const { return status != "open" && status != "done" && status != "archived" && status != "approved"; }
};

} // namespace lumvane::cloud
