#pragma once

#include "base/Dates.h"

namespace lumvane::cloud {

// "just now", "5 min ago", "3 h ago", "2 d ago".
QString shortAgo(const QDateTime& date, const QDateTime& now = Dates::now());

} // namespace lumvane::cloud
