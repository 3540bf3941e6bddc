#pragma once

#include "terminal/Modes.h"

#include <string>
#include <string_view>

namespace lumvane::runtime {

/// The bytes of a key such as "1", "esc", "ctrl+c" or "shift+tab". Fails for a name that is no key's.
std::string encodeKeyName(std::string_view name, const terminal::Modes& modes);

} // namespace lumvane::runtime
