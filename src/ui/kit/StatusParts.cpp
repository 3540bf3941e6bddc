#include "ui/kit/StatusParts.h"

namespace lumvane {

StatusLight::StatusLight(const Value<Color>& color, int side)
{
    fixedSize(side, side).background([color] { return Theme::light(color()); });
}

StatusTag::StatusTag(const Value<QString>& text, const Value<Color>& color)
    : Text(text, TextStyle::caption)
{
    medium().color(color).lines(1).padding(6, 1).capsule([color] { return color().opacity(0.12); }).rigid();
}

SectionLabel::SectionLabel(const Value<QString>& text)
    : Text([text] { return text().toUpper(); }, {.size = 10, .color = Theme::muted, .face = TextStyle::Face::pixel})
{
    kerning(0.5);
}

ErrorLine::ErrorLine(const Value<std::optional<QString>>& text)
    : Text([text] { return text().value_or(QString()); }, {.size = 12, .color = Theme::coral})
{
    selectable();
}

Divider::Divider(Qt::Orientation orientation)
{
    background(Theme::line);
    orientation == Qt::Horizontal ? fixedHeight(1).fillWidth() : fixedWidth(1).fillHeight();
}

EmptyState::EmptyState(const Value<QString>& title, const Value<QString>& detail, const Child& picture,
                       const Child& action)
{
    Column{
        picture,
        make<Text>(title, TextStyle::heading).centered(),
        make<Text>(detail).muted().centered().lineSpacing(2).maxWidth(380),
        Row{action}.padding(0, 6, 0, 0),
    }
        .alignCenter()
        .alignMiddle()
        .padding(32)
        .fill()
        .attachTo(this);
}

} // namespace lumvane
