#include "ui/projects/FittingLine.h"

#include "ui/kit/Widgets.h"

namespace lumvane::FittingLine {

Text& shrinking(Text& text, double points, double least)
{
    const auto shown = std::make_shared<double>(points);
    const auto fit = [&text, points, least, shown] {
        // Measured in the text's own face, weight and digits, at the size that it has now.
        const QMargins margins = text.contentsMargins();
        const double natural = (text.sizeHint().width() - margins.left() - margins.right()) * points / *shown;
        const double room = text.contentsRect().width();
        const double share = natural <= room || natural <= 0 ? 1.0 : std::max(least, room / natural);
        // Quarter points, so that a width that wavers by a pixel doesn't change the font each time.
        const double size = std::floor(points * share * 4) / 4;
        if (std::exchange(*shown, size) != size)
            text.fontSize(size);
    };
    // A new text repaints, as does a new width.
    Widgets::onEvent(&text, [fit](QEvent* event) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Paint)
            fit();
        return false;
    });
    // What is cut even at the least size shows whole under the pointer.
    text.fontSize(points).lines(1).help([&text] { return wholeWhenElided({&text}); });
    return text;
}

} // namespace lumvane::FittingLine
