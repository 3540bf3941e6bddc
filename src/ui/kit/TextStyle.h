#pragma once

#include "ui/kit/Theme.h"

namespace lumvane {

// The face, size and colour of a Text.
struct TextStyle {
    enum class Face { system, mono, pixel };

    double size = 13;
    Color color = Theme::ink;
    QFont::Weight weight = QFont::Normal;
    Face face = Face::system;

    QFont font() const
    {
        if (face == Face::pixel)
            return Theme::pixel(size);
        return face == Face::mono ? Theme::mono(size, weight) : Theme::font(size, weight);
    }

    static const TextStyle title, heading, strong, body, message, detail, caption, label, code;
};

inline constexpr TextStyle TextStyle::title{20, Theme::ink, QFont::Normal, Face::pixel};
inline constexpr TextStyle TextStyle::heading{15, Theme::ink, QFont::DemiBold};
inline constexpr TextStyle TextStyle::strong{13, Theme::ink, QFont::Medium};
inline constexpr TextStyle TextStyle::body{13};
inline constexpr TextStyle TextStyle::message{14};
inline constexpr TextStyle TextStyle::detail{12, Theme::muted};
inline constexpr TextStyle TextStyle::caption{11, Theme::muted};
inline constexpr TextStyle TextStyle::label{11, Theme::muted, QFont::DemiBold};
inline constexpr TextStyle TextStyle::code{12, Theme::ink, QFont::Normal, Face::mono};

} // namespace lumvane
