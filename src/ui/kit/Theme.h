#pragma once

#include "ui/kit/Color.h"

#include <QFont>

#include <array>

// The application's colours and faces. Each colour lists its dark value first.
namespace lumvane::Theme {

inline constexpr Color clear;
inline constexpr Color night{{0x0B0D10}, {0xFFFFFF}};
inline constexpr Color panel{{0xFFFFFF, 0.05}, {0x0E0F11, 0.025}};
inline constexpr Color well{{0xFFFFFF, 0.07}, {0xFFFFFF, 0.6}};
inline constexpr Color raised{{0xFFFFFF, 0.13}, {0x0E0F11, 0.09}};
inline constexpr Color line{{0xFFFFFF, 0.14}, {0x0E0F11, 0.14}};
inline constexpr Color ink{{0xF5F5F6}, {0x0E0F11}};
inline constexpr Color muted{{0xB7B9BF}, {0x55575D}};
// The hint in an empty field, 4.5 to 1 against a light panel.
inline constexpr Color placeholder{{0xB7B9BF, 0.75}, {0x55575D, 0.9}};
// The track of a switch that is off, 3 to 1 against its row in either theme.
inline constexpr Color trackOff{{0xFFFFFF, 0.36}, {0x0E0F11, 0.5}};
inline constexpr Color coral{{0xFF8A6B}, {0xB83C22}};
inline constexpr Color coralFill{{0xFF8A6B}, {0xF25C3B}};
inline constexpr Color grass{{0x8FD16A}, {0x35701F}};
inline constexpr Color grassFill{{0x8FD16A}, {0x6FAE4B}};
inline constexpr Color gold{{0xFFD84D}, {0x7A5800}};
inline constexpr Color goldFill{{0xFFD84D}, {0xF2C14E}};
inline constexpr Color sky{{0x7FB8E6}, {0x1F5F96}};

inline constexpr Color chatMe{{0x2F6B35}, {0x3B7D2C}};
inline constexpr Color ownBubble{{0x2F3237}, {0xF1F1F1}};
inline constexpr Color chatThem{{0x262B34}, {0xEEF0F3}};
inline constexpr Color chatInk2{{0xD4D6DB}, {0x3D4047}};
inline constexpr Color chatFace{{0x22262D}, {0xF4F4F5}};
inline constexpr Color chatSoft{{0xFFFFFF, 0.07}, {0x0E0F11, 0.06}};
inline constexpr Color chatGoldLine{{0xF2C14E, 0.45}, {0xC49114, 0.55}};

inline constexpr Color accent{0xC8432A};
inline constexpr Color white{0xFFFFFF};
inline constexpr Color terminal{0x0B0D10};
inline constexpr Color terminalInk{0xF5F5F6};

// Opaque fills: what floats (sheets, menus, tips, message fields), and side bars.
inline constexpr Color surface{{0x1B1E23}, {0xFFFFFF}};
inline constexpr Color bar{{0x121418}, {0xF6F6F7}};
// Behind a selected row, and behind the row under the pointer.
inline constexpr Color selection{{0xFFFFFF, 0.11}, {0x0E0F11, 0.08}};
inline constexpr Color hover{{0xFFFFFF, 0.055}, {0x0E0F11, 0.04}};
inline constexpr Color shadow{{0x000000, 0.5}, {0x000000, 0.18}};

inline constexpr std::array<Color, 8> series{{
    {{0x3987E5}, {0x2A78D6}},
    {{0xD95926}, {0xEB6834}},
    {{0x199E70}, {0x1BAF7A}},
    {{0xC98500}, {0xEDA100}},
    {{0xD55181}, {0xE87BA4}},
    {{0x0CA30C}, {0x008300}},
    {{0x9085E9}, {0x6250D6}},
    {{0xE66767}, {0xE34948}},
}};

// The bright tone of coral, grass and gold, for filled shapes. Other colours stay as they are.
Color light(Color color);

// Reading this inside `watch` follows the appearance.
bool isDark();
// Switches the appearance; every window repaints.
void setDark(bool dark);

// Whether the user asked for less motion. Reading this inside `watch` follows it.
bool reducesMotion();
void setReducesMotion(bool reduced);

QFont font(double size, QFont::Weight weight = QFont::Normal);
QFont mono(double size, QFont::Weight weight = QFont::Normal);
// The pixel font, at the nearest size that is sharp on the screen.
QFont pixel(double size);
QFont pixel(double size, double screenScale);
// The pixel font is sharp only in steps of ten device pixels.
double pixelSize(double size, double screenScale);

} // namespace lumvane::Theme
