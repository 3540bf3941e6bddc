#pragma once

#include <filesystem>

namespace lumvane::test {

/// Ends every runtime server whose "core.sock" lies below the throw-away `folder`, with its terminals, and waits until
/// they no longer listen. A server outlives its clients, so a test that starts one calls this at its end.
void stopRuntimeServers(const std::filesystem::path& folder);

} // namespace lumvane::test
