#pragma once

#include "base/Task.h"
#include "core/sessions/ClaudeSession.h"

// The window of the other application in which an outside session runs.
namespace lumvane::SessionWindow {

// That application's name; nothing under tmux, over SSH or on Wayland.
Task<std::optional<QString>> app(ClaudeSession session);

// Brings the window forward, and in an agent's own desktop app the conversation too. Throws a Failure, which calls the
// session by `name`.
Task<> show(ClaudeSession session, QString name);
// The same for what the caller has put on the clipboard to be pasted there; a failure says where that is.
Task<> showToPaste(ClaudeSession session, QString name);

} // namespace lumvane::SessionWindow
