/*
 * Sets an optional icon beside a title with a detail line under it, inside a card that grows no
 * wider than `widest`.
 */
#include "ui/visuals/CardRow.h"

#include "ui/kit/Text.h"

namespace lumvane {

CardRow::CardRow(const Value<QString>& title, const Value<QString>& detail, const Child& icon)
{
    // Without an icon the Child holds no widget to size.
    if (icon.widget())
        icon.widget()->setFixedSize(iconSide, iconSide);
    Row{
        icon,
        Column{make<Text>(title, TextStyle::strong).lines(1, Qt::ElideMiddle),
               make<Text>(detail, TextStyle::caption).lines(1)}
            .spacing(Space::stacked),
    }
        .spacing(Space::rows)
        .attachTo(this);
    padding(Space::rows).card().fillWidth().maxWidth(widest);
}

} // namespace lumvane
