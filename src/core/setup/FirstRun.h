#pragma once

#include "core/agents/RuntimeStore.h"

// Tells a fresh installation from one in use.
namespace lumvane::FirstRun {

// The name of the terminals in which coding tools are installed and signed in to.
inline constexpr auto setupTerminal = "lumvane-setup";

// What the window opens on.
enum class Decision { pending, welcome, app };

Decision decide(bool completed, bool signedIn, const RuntimeStore::Phase& phase,
                const QList<std::optional<QString>>& terminalNames);

} // namespace lumvane::FirstRun
