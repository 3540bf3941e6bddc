#pragma once

#include "base/Json.h"

namespace lumvane::cloud {

struct Goal {
    Uuid id;
    QString title;
    QString status;
    LUMVANE_RECORD(Goal, id, title, status)
};

} // namespace lumvane::cloud
