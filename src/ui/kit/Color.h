#pragma once

#include <QColor>

namespace lumvane {

// A colour with one value for each appearance. Keep it as it is and convert it to a QColor while
// painting, so that it follows the appearance.
class Color {
public:
    // 0xRRGGBB and an opacity from 0 to 1.
    struct Tone {
        QRgb rgb = 0;
        double opacity = 1;
        friend constexpr bool operator==(const Tone&, const Tone&) = default;
    };

    // Transparent.
    constexpr Color() = default;
    constexpr Color(Tone dark, Tone light)
        : m_dark(dark)
        , m_light(light)
    {
    }
    // The same in both appearances.
    constexpr explicit Color(QRgb rgb)
        : Color({rgb}, {rgb})
    {
    }

    constexpr Color opacity(double factor) const
    {
        return {{m_dark.rgb, m_dark.opacity * factor}, {m_light.rgb, m_light.opacity * factor}};
    }
    constexpr bool isClear() const { return m_dark.opacity == 0 && m_light.opacity == 0; }

    QColor in(bool dark) const;
    // The value in the current appearance.
    QColor resolved() const;
    operator QColor() const { return resolved(); }

    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    Tone m_dark{0, 0};
    Tone m_light{0, 0};
};

} // namespace lumvane
