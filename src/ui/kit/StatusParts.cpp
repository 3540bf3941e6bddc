/*
 * Builds small status views by setting up `View` and `Text` in their constructors. Colours and
 * texts that depend on a value are passed as functions, which work out the result when called.
 */
#include "ui/kit/StatusParts.h"

namespace lumvane {

StatusLight::StatusLight(const Value<Color>& color, int side)
{
    // Captures `color` by copy, because the function outlives the constructor's argument.
    fixedSize(side, side).fillColor([color] { return Theme::light(color()); });
}

StatusLight& StatusLight::pulsing(const Value<bool>& pulsing)
{
    paintWith(m_pulsing, pulsing);
    return *this;
}

StatusTag::StatusTag(const Value<QString>& text, const Value<Color>& color)
    : Text(text, TextStyle::caption)
{
    // The capsule is the text's own colour at 12% opacity, so the two change together.
    medium()
        .color(color)
        .lines(1)
        .padding(Space::parts, Space::hairline)
        .capsule([color] { return color().opacity(0.12); })
        .rigid();
}

SectionLabel::SectionLabel(const Value<QString>& text)
    : Text([text] { return text().toUpper(); }, {.size = 10, .color = Theme::muted, .face = TextStyle::Face::pixel})
{
    kerning(0.5);
}

// No failure becomes an empty string.
ErrorLine::ErrorLine(const Value<std::optional<QString>>& text)
    : Text([text] { return text().value_or(QString()); }, {.size = 12, .color = Theme::coral})
{
    selectable();
}

Divider::Divider(Qt::Orientation orientation)
{
    fillColor(Theme::line);
    // One point thick, and as long as the room across it allows.
    orientation == Qt::Horizontal ? fixedHeight(1).fillWidth() : fixedWidth(1).fillHeight();
}

} // namespace lumvane
