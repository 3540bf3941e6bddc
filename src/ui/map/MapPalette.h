#pragma once

#include "ui/kit/Color.h"

#include <array>

// The colours of the native map, which are the same in both appearances.
namespace lumvane::MapPalette {

inline constexpr Color lawn{0x74B357};
inline constexpr Color floor{0xECD9B2};
inline constexpr Color wall{0xF3EAD8};
inline constexpr Color outline{0x2B2620};
inline constexpr Color ink{0x16181D};
inline constexpr Color hair = Color(0x111418).opacity(0.12);
inline constexpr Color shadow = Color(0x000000).opacity(0.18);

// The map's states have colours of their own, which stand out on its lawn: those of the counts and the rooms' notes,
// then those of the marks above people.
inline constexpr QRgb needs = 0xB83C22;
inline constexpr QRgb working = 0x3F7A2B;
inline constexpr QRgb quiet = 0x5B5D63;
inline constexpr QRgb needsMark = 0xC8432A;
inline constexpr QRgb workingMark = 0x8A6410;
inline constexpr QRgb doneMark = working;
inline constexpr QRgb offMark = quiet;

inline constexpr std::array<QRgb, 8> accents{0xD6604A, 0x3F7BD6, 0x2FA37A, 0xB9822B,
                                             0x7D4FC9, 0xC2507F, 0x2B8EA3, 0x5F7A2D};
inline constexpr QRgb lounge = 0x5B6B7A;

} // namespace lumvane::MapPalette
