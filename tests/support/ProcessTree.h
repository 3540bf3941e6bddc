#pragma once

#include <filesystem>
#include <vector>

#include <sys/types.h>

namespace lumvane::test {

/// The processes whose parent is `parent`.
std::vector<pid_t> childrenOf(pid_t parent);

/// False once `pid` has ended, also while it waits to be reaped.
bool isRunning(pid_t pid);

/// Stops `pid` and all its descendants, so that none starts another, then kills them: how ctest ends a test that runs
/// for too long.
void killProcessTree(pid_t pid);

/// Has this process, before it starts a thread, stay behind as the guard of a child that returns from here to run the
/// tests. A runtime server and whatever else leaves its parent come to the guard, which kills them all once the child
/// has ended, however it ended, and removes `folder`. It passes on the signals that ask it to end, ends as the child
/// did, and is ended together with the child by ctest's kill of its process tree.
void guardTests(const std::filesystem::path& folder);

} // namespace lumvane::test
