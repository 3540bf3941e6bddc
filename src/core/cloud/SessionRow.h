#pragma once

#include "base/Json.h"

namespace lumvane::cloud {

// A machine session as its computer lists it; SessionDetail is the whole of it.
struct SessionRow {
    Uuid id;
    QString status;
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

    bool active() const { return status == "queued" || status == "running"; }
    QString title() const { return task.value_or(goal.value_or(note.isEmpty() ? "Session" : note)); }
};

} // namespace lumvane::cloud
