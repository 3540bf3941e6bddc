#include "ui/kit/Theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QProperty>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace lumvane::Theme {
namespace {

QProperty<bool> darkAppearance{false};
QProperty<bool> lessMotion{false};

QFont face(const QString& family, const QString& fallback, double size, QFont::Weight weight)
{
    QFont result;
    result.setFamilies({family, fallback, "Noto Color Emoji", "Symbola"});
    // Pixels are whole in a QFont; a size between them (the pixel font's steps at 1.5× and 3×) is kept exact in
    // points, which the screen's resolution turns back into the same pixels.
    if (size == std::round(size)) {
        result.setPixelSize(int(size));
    } else {
        const QScreen* screen = QGuiApplication::primaryScreen();
        result.setPointSizeF(size * 72 / (screen ? screen->logicalDotsPerInchY() : 96));
    }
    result.setWeight(weight);
    result.setHintingPreference(QFont::PreferVerticalHinting);
    return result;
}

QString pixelFamily()
{
    static const QString family =
        QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(":/fonts/LumvanePixel.ttf"))
            .value(0, "Inter");
    return family;
}

} // namespace

Color light(Color color)
{
    if (color == coral)
        return coralFill;
    if (color == grass)
        return grassFill;
    return color == gold ? goldFill : color;
}

bool isDark()
{
    return darkAppearance.value();
}

void setDark(bool dark)
{
    darkAppearance = dark;
    for (QWidget* window : QApplication::topLevelWidgets())
        window->update();
}

bool reducesMotion()
{
    return lessMotion.value();
}

void setReducesMotion(bool reduced)
{
    lessMotion = reduced;
}

QFont font(double size, QFont::Weight weight)
{
    return face("Inter", "DejaVu Sans", size, weight);
}

QFont mono(double size, QFont::Weight weight)
{
    QFont result = face("JetBrains Mono", "DejaVu Sans Mono", size, weight);
    // Its ligatures would draw "-->" as an arrow, and commands must read as they are.
    result.setStyleStrategy(QFont::PreferNoShaping);
    return result;
}

QFont pixel(double size)
{
    // The screen that the user works on: the active window's, else the primary one.
    const QWidget* active = QApplication::activeWindow();
    const QScreen* screen = active && active->screen() ? active->screen() : QGuiApplication::primaryScreen();
    return pixel(size, screen ? screen->devicePixelRatio() : 2);
}

QFont pixel(double size, double screenScale)
{
    QFont result = face(pixelFamily(), "Inter", pixelSize(size, screenScale), QFont::Normal);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

double pixelSize(double size, double screenScale)
{
    constexpr double step = 10;
    const double scale = std::max(screenScale, 1.0);
    return std::max(std::round(size * scale / step), 1.0) * step / scale;
}

} // namespace lumvane::Theme
