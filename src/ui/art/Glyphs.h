/*
 * Holds small sprites as text, one string for each row of pixels, with the shape in '#'.
 */
#pragma once

#include "ui/kit/Sprite.h"

// The marks that several screens draw.
namespace lumvane::Glyphs {

inline const Sprite plus{"...##...", "...##...", "...##...", "########",
                         "########", "...##...", "...##...", "...##..."};

// Rows must stay equally long, here ten characters, to keep the columns aligned.
inline const Sprite magnifier{"..####....", ".#....#...", "#......#..", "#......#..", "#......#..",
                              "#......#..", ".#....#...", "..####.#..", ".......##.", "........##"};

} // namespace lumvane::Glyphs
