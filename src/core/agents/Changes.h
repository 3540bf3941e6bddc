#pragma once

#include "base/Environment.h"

namespace lumvane {
struct RuntimeTerminal;
}

// What has changed in a git checkout since `base`, or since the last commit. Blocks on git.
namespace lumvane::Changes {

// Where a terminal's agent works; nothing for one on another machine.
std::optional<QString> folder(const RuntimeTerminal& terminal);

// The uncommitted files, the commits since the base, the statistics and the diff.
QString text(const QString& folder, const std::optional<QString>& base, const Environment& environment);

// One line, or nothing when git can't tell. Takes no lock that a working agent could run into.
std::optional<QString> summary(const QString& folder, const std::optional<QString>& base,
                               const Environment& environment);

} // namespace lumvane::Changes
