#pragma once

#include "base/Word.h"

namespace lumvane::cloud {

// A machine session as its computer lists it; SessionDetail is the whole of it.
struct SessionRow {
    // In the backend's words, which it may add to.
    enum class Status { queued, running, succeeded, failed, canceled };

    Uuid id;
    Word<Status> status;
    QString runtime;
    QString note;
    std::optional<QString> summary;
    std::optional<QString> error;
    QDateTime createdAt;
    std::optional<QString> lastProgress;
    std::optional<QString> goal;
    std::optional<QString> task;
    std::optional<QString> branch;
    LUMVANE_RECORD(SessionRow, id, status, runtime, note, summary, error, createdAt, lastProgress, goal, task, branch)

    bool active() const { return status == Status::queued || status == Status::running; }
    QString title() const { return task.value_or(goal.value_or(note.isEmpty() ? "Session" : note)); }
};

LUMVANE_ENUM(SessionRow::Status, queued, running, succeeded, failed, canceled)

} // namespace lumvane::cloud
