#pragma once

#include "terminal/Modes.h"

#include <QRgb>

// The colours of a terminal. They are the same in both appearances.
namespace lumvane::TerminalPalette {

inline constexpr QRgb caret = 0xFFFF8A6B;
inline constexpr QRgb selection = 0xFF2F5578;

struct Colors {
    QRgb ink = 0;
    QRgb ground = 0;
};

QRgb rgb(terminal::Color color, terminal::Color standard = {});
Colors colors(terminal::Style style, const terminal::Modes& modes);

} // namespace lumvane::TerminalPalette
