#pragma once

#include "base/Json.h"

namespace lumvane::cloud {

// A goal of the workspace, which the town map shows as a room and a machine session can work for. "archived" is
// the status of one that is put away.
struct Goal {
    Uuid id;
    QString title;
    QString status;
    LUMVANE_RECORD(Goal, id, title, status)
};

} // namespace lumvane::cloud
