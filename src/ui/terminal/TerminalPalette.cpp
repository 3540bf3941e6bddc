/*
 * Turns a terminal's colours and styles into the pixels to paint. colors() resolves ink and ground
 * through rgb(), which falls back to the colours in the modes and looks indexed ones up in
 * indexed(), and then applies reverse and faint.
 */
#include "ui/terminal/TerminalPalette.h"

#include <array>

namespace lumvane::TerminalPalette {
namespace {

using terminal::Attribute;

// Black, red, green, yellow, blue, magenta, cyan and white, then their bright tones.
constexpr std::array<QRgb, 16> named{
    0xFF1B1E23, 0xFFF0675C, 0xFF7FC45C, 0xFFE8BF4F, 0xFF5C9FE6, 0xFFC585DB, 0xFF52BFC4, 0xFFCFD1D6,
    0xFF737883, 0xFFFF8F85, 0xFFA2E07F, 0xFFFFDD70, 0xFF8CC2F5, 0xFFDFA8F0, 0xFF83DEE2, 0xFFFFFFFF,
};
constexpr int firstOfCube = 16;
constexpr int firstGrey = 232;
constexpr int faintPercent = 60;

QRgb indexed(int index)
{
    if (index < firstOfCube)
        return named[index];
    if (index >= firstGrey) {
        // The greys go from 8 at index 232 to 238 at 255, in steps of 10.
        const int grey = 8 + 10 * (index - firstGrey);
        return qRgb(grey, grey, grey);
    }
    const auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
    // The cube has 6 steps each of red, green and blue. Index 208 is place 192, with the steps 5,
    // 2 and 0, which gives 255, 135 and 0.
    const int place = index - firstOfCube;
    return qRgb(level(place / 36), level(place / 6 % 6), level(place % 6));
}

QRgb faded(QRgb ink, QRgb ground)
{
    // Ink of 0 on a ground of 255 becomes 255 - 153 = 102.
    const auto mix = [](int from, int to) { return to + (from - to) * faintPercent / 100; };
    return qRgb(mix(qRed(ink), qRed(ground)), mix(qGreen(ink), qGreen(ground)), mix(qBlue(ink), qBlue(ground)));
}

} // namespace

QRgb rgb(terminal::Color color, terminal::Color standard)
{
    // The fallback is taken once. If it is itself of the standard kind, its red, green and blue
    // are used as they are.
    if (color.kind == terminal::Color::Kind::standard)
        color = standard;
    return color.kind == terminal::Color::Kind::indexed ? indexed(color.index())
                                                        : qRgb(color.red, color.green, color.blue);
}

Colors colors(terminal::Style style, const terminal::Modes& modes)
{
    Colors result{rgb(style.foreground, modes.foreground), rgb(style.background, modes.background)};
    // Reverse comes before faint, so that the ink fades towards the ground it is really shown on.
    if (style.has(Attribute::reverse))
        std::swap(result.ink, result.ground);
    if (style.has(Attribute::faint))
        result.ink = faded(result.ink, result.ground);
    return result;
}

} // namespace lumvane::TerminalPalette
