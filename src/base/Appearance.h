#pragma once

#include "base/Json.h"

namespace lumvane {

// Which theme the windows take: the desktop's, or light or dark whatever it says. A stored word of any other spelling
// reads as the desktop's.
enum class Appearance { system, light, dark };
LUMVANE_ENUM(Appearance, system, light, dark)

} // namespace lumvane
