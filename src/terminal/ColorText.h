#pragma once

#include "terminal/Style.h"

#include <optional>
#include <string>
#include <string_view>

// Colours as system commands name them: "rgb:ffff/8a8a/6b6b" with one to four digits each, or "#ff8a6b".
namespace lumvane::terminal {

std::optional<Color> parseColor(std::string_view text);
std::string formatColor(Color color);

} // namespace lumvane::terminal
