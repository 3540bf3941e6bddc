#pragma once

#include <filesystem>
#include <map>

#include <sys/types.h>

namespace lumvane::test {

/// The runtime servers that listen below `folder`, by the folder of their "core.sock".
std::map<std::filesystem::path, pid_t> runtimeServers(const std::filesystem::path& folder);

/// Ends every runtime server whose "core.sock" lies below the throw-away `folder`, with its terminals, and waits until
/// they no longer listen. A server outlives its clients, so a test that starts one calls this at its end.
void stopRuntimeServers(const std::filesystem::path& folder);

/// Whether a runtime server below `folder` has taken over the pipes of `client`'s link, which it does as it answers.
bool servesTheLinkOf(const std::filesystem::path& folder, pid_t client);

} // namespace lumvane::test
