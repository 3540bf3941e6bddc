#pragma once

#include "base/Word.h"

namespace lumvane::cloud {

// A task on a goal's board.
struct BoardTask {
    // In the backend's words; any other holds the task.
    enum class Status { open, done, archived, approved };

    Uuid id;
    QString title;
    Word<Status> status;
    std::optional<Uuid> assigneeAgentId;
    std::optional<QString> assigneeName;
    LUMVANE_RECORD(BoardTask, id, title, status, assigneeAgentId, assigneeName)

    bool held() const { return !status.known(); }
};

LUMVANE_ENUM(BoardTask::Status, open, done, archived, approved)

} // namespace lumvane::cloud
