#pragma once

#include <QString>

#include <optional>

// The web engine as a whole. It starts only with the first profile, and costs about 80 MB: make none ahead of need.
namespace lumvane::WebEngine {

// Under this scheme pages are served from memory.
inline constexpr char privateScheme[] = "lumvane-page";

// What has to be settled before the application object exists.
void prepare();

// Why no page can be shown in this process, when none can. The engine's sandbox refuses root, and asked to start
// there, the engine ends the whole program; only the user turns the sandbox off, never the program.
std::optional<QString> unavailable();

} // namespace lumvane::WebEngine
