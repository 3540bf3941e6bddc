/*
 * Defines the logging category under which the worktree code logs.
 */
#include "core/worktrees/WorktreesLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(worktreesLog, "ai.lumvane.desktop.worktrees")

} // namespace lumvane
