#pragma once

#include <QString>

namespace lumvane::ChangeSummary {

// "3 files changed, 1 new file, +10, -2", from the output of `git diff --shortstat`.
QString words(const QString& shortstat, int newFiles);

} // namespace lumvane::ChangeSummary
