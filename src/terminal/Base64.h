#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumvane::terminal {

// Padding is optional; any other character outside the alphabet gives nothing.
std::optional<std::string> decodeBase64(std::string_view text);

} // namespace lumvane::terminal
