#pragma once

namespace lumvane {

// How a pixel person moves: blinking, walking to and fro, walking in place, jumping, or not at all.
enum class KinnMotion { stand, stroll, busy, hop, still };

} // namespace lumvane
