/*
 * Picks a colour's tone at the moment of the call.
 */
#include "ui/kit/Color.h"

#include "ui/kit/Theme.h"

namespace lumvane {

QColor Color::in(bool dark) const
{
    const Tone& tone = dark ? m_dark : m_light;
    QColor color(tone.rgb);
    // `QColor` ignores the alpha of a `QRgb`, so opacity is set separately.
    color.setAlphaF(static_cast<float>(tone.opacity));
    return color;
}

QColor Color::resolved() const
{
    return in(Theme::isDark());
}

} // namespace lumvane
