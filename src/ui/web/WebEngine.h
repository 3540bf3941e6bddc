#pragma once

// The web engine as a whole. It starts only with the first profile, and costs about 80 MB: make none ahead of need.
namespace lumvane::WebEngine {

// Under this scheme pages are served from memory.
inline constexpr char privateScheme[] = "lumvane-page";

// What has to be settled before the application object exists.
void prepare();

} // namespace lumvane::WebEngine
