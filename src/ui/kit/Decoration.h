#pragma once

#include "ui/kit/Theme.h"

#include <QPainterPath>

#include <functional>

class QPainter;
class QWidget;

namespace lumvane {

// What lies behind a widget's content: a filled shape and a border inside its edge.
struct Decoration {
    // A radius that makes the short sides half circles.
    static constexpr double capsule = 9999;

    Color fill = {};
    Color border = {};
    double radius = 0;
    double borderWidth = 1;
    // Replaces the rounded rectangle.
    std::function<QPainterPath(const QRectF&)> shape = {};

    void paint(QPainter& painter, const QRectF& rect) const;
};

// The ring of the control that has the keyboard's focus, if `widget` has it.
void paintFocusRing(QPainter& painter, const QWidget* widget, double radius);

// What `draw` paints into a transparent picture of `size` at the device pixel ratio `scale`: drawn once for each
// key, size and scale, and kept in Qt's pixmap cache. For what is costly to draw and drawn again and again, such as
// shadows of many layers.
QPixmap keptPicture(const QString& key, const QSizeF& size, double scale, const std::function<void(QPainter&)>& draw);
// Paints such a picture at `origin`.
void paintKept(QPainter& painter, const QPointF& origin, const QSizeF& size, const QString& key,
               const std::function<void(QPainter&)>& draw);

// A soft shadow below the rounded rectangle `rect`, reaching `blur` points beyond it.
// `drop` is how far down the shadow is cast, a third of `blur` when not given.
void paintShadow(QPainter& painter, const QRectF& rect, double radius, int blur, Color color = Theme::shadow,
                 std::optional<double> drop = {});

inline constexpr double disabledOpacity = 0.4;

} // namespace lumvane
