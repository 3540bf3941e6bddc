#include "ui/map/Pill.h"

#include "ui/map/MapPalette.h"

namespace lumvane {

// The words sit further in at the sides than above and below, clear of the round ends.
constexpr int endInset = 11;

Pill::Pill(const Child& content)
{
    setContentsMargins(reach);
    Row{content}.padding(endInset, Space::parts).capsule(Theme::white).border(MapPalette::hair).attachTo(this);
}

void Pill::paintEvent(QPaintEvent*)
{
    // Each layer fills the whole capsule, and the map has many labels that repaint as people move past them.
    QPainter painter(this);
    paintKept(painter, {0, 0}, size(), "pill", [this](QPainter& onto) {
        constexpr int layers = reach.left() + 1;
        const Decoration layer{.fill = MapPalette::shadow.opacity(0.8 / layers), .radius = Decoration::capsule};
        for (int inset = 0; inset < layers; ++inset)
            layer.paint(onto, rect().adjusted(inset, inset, -inset, -inset));
    });
}

} // namespace lumvane
