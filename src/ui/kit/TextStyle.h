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
    // Rows packed close, a tip, a card's summary, and the small buttons beside them.
    static const TextStyle compact;
    // Words set as small as a caption, in ink: a tile's title, a link under a card.
    static const TextStyle fine;
    // The least that is read: a count, a state or a path under a tile's title.
    static const TextStyle footnote;
    // What one types to search or filter a list.
    static const TextStyle query;
    // The title of a sheet that lays itself out.
    static const TextStyle sheetTitle;
    // Pixel letters: a badge's or a chart lane's, the application's name and its plus and minus signs, a greeting,
    // the invitation of a page with nothing to show yet.
    static const TextStyle badge, mark, display, emptyTitle;
    // Lines of a diff, and the miniature of a terminal's screen.
    static const TextStyle diff, miniature;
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
inline constexpr TextStyle TextStyle::compact{12};
inline constexpr TextStyle TextStyle::fine{11};
inline constexpr TextStyle TextStyle::footnote{10, Theme::muted};
inline constexpr TextStyle TextStyle::query{15};
inline constexpr TextStyle TextStyle::sheetTitle{16, Theme::ink, QFont::DemiBold};
inline constexpr TextStyle TextStyle::badge{10, Theme::ink, QFont::Normal, Face::pixel};
inline constexpr TextStyle TextStyle::mark{15, Theme::ink, QFont::Normal, Face::pixel};
inline constexpr TextStyle TextStyle::display{30, Theme::ink, QFont::Normal, Face::pixel};
inline constexpr TextStyle TextStyle::emptyTitle{18, Theme::ink, QFont::Normal, Face::pixel};
inline constexpr TextStyle TextStyle::diff{11.5, Theme::ink, QFont::Normal, Face::mono};
inline constexpr TextStyle TextStyle::miniature{9, Theme::ink, QFont::Normal, Face::mono};

} // namespace lumvane
