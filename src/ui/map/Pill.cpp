#include "ui/map/Pill.h"

#include "ui/map/MapPalette.h"

namespace lumvane {

Pill::Pill(const Child& content)
{
    setContentsMargins(reach);
    Row{content}.padding(11, 6).capsule(Theme::white).border(MapPalette::hair).attachTo(this);
}

void Pill::paintEvent(QPaintEvent*)
{
    constexpr int layers = reach.left() + 1;
    const Decoration layer{.fill = MapPalette::shadow.opacity(0.8 / layers), .radius = Decoration::capsule};
    QPainter painter(this);
    for (int inset = 0; inset < layers; ++inset)
        layer.paint(painter, rect().adjusted(inset, inset, -inset, -inset));
}

} // namespace lumvane
