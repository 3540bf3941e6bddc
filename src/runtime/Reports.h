#pragma once

#include "runtime/Rpc.h"

#include <optional>
#include <sys/types.h>
#include <vector>

/// What the runtime tells about the programs in a terminal.
namespace lumvane::runtime::Reports {

/// What an agent's status says that it does; `other` for a word of the agent's own.
enum class AgentState { other, idle, working, blocked, done, error, clear };
NLOHMANN_JSON_SERIALIZE_ENUM(AgentState,
                             {{AgentState::other, nullptr},
                              {AgentState::idle, "idle"},
                              {AgentState::working, "working"},
                              {AgentState::blocked, "blocked"},
                              {AgentState::done, "done"},
                              {AgentState::error, "error"},
                              {AgentState::clear, "clear"}})

/// The status in the text of an OSC 7501: null for "state=clear", none when it names no state.
std::optional<Json> status(std::string_view text);
/// The name, words and folder of a process, or of the command that it waits for when it is `/bin/sh -c`; none
/// when it is gone.
std::optional<Json> process(pid_t pid);
/// The process groups of a session's processes, such as the jobs of a shell that leads it.
std::vector<pid_t> groupsInSession(pid_t session);

} // namespace lumvane::runtime::Reports
