#pragma once

#include "base/Word.h"

namespace lumvane::cloud {

// A goal of the workspace, which the town map shows as a room and a machine session can work for.
struct Goal {
    // In the backend's words, of which we know only the one for a goal that is put away.
    enum class Status { archived };

    Uuid id;
    QString title;
    Word<Status> status;
    LUMVANE_RECORD(Goal, id, title, status)
};

LUMVANE_ENUM(Goal::Status, archived)

} // namespace lumvane::cloud
