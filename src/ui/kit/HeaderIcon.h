#pragma once

#include "ui/kit/Sprite.h"

class QColor;
class QPainter;
class QRectF;

namespace lumvane {

// The 12 by 12 pixel glyphs of page headers and toolbars.
enum class HeaderIcon {
    chat,
    pause,
    play,
    stop,
    changes,
    again,
    trash,
    window,
    relay,
    folder,
    move,
    pulse,
    bell,
    back,
    forward,
    close,
    globe,
    pencil,
    plus,
    minus,
    microphone,
    settings,
};

// The side of a header icon in points.
inline constexpr int headerIconSize = 18;

QList<HeaderIcon> allHeaderIcons();
const Sprite& headerIconRows(HeaderIcon icon);

// Paints the glyph at its own size, centred in `rect`.
void paintHeaderIcon(QPainter& painter, HeaderIcon icon, const QRectF& rect, const QColor& color);

} // namespace lumvane
