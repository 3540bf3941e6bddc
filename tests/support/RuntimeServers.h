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

/// Tells whether anyone has opened `file` since this was made. A runtime server opens its "templates.json" only when a
/// client lists the templates, as the application does once its link is up.
class Openings {
public:
    explicit Openings(const std::filesystem::path& file);
    ~Openings();
    Openings(const Openings&) = delete;
    Openings& operator=(const Openings&) = delete;

    bool happened();

private:
    int m_watch;
    bool m_happened = false;
};

} // namespace lumvane::test
