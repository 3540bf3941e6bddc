#include "ui/kit/StatusParts.h"

#include "ui/art/SpriteClock.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace lumvane {
namespace {

constexpr double breathSeconds = 1.6;
constexpr double faintest = 0.35;

} // namespace

StatusLight::StatusLight(const Value<Color>& color, int side)
{
    const auto shown = [color] { return Theme::light(color()); };
    fixedSize(side, side).background(shown);
    paintWith(m_color, Value<Color>(shown));
}

StatusLight& StatusLight::pulsing(const Value<bool>& pulsing)
{
    onChange(this, Theme::reducesMotion, [this](bool) { update(); });
    paintWith(m_pulsing, pulsing);
    return *this;
}

void StatusLight::paintEvent(QPaintEvent* event)
{
    if (!pulses()) {
        View::paintEvent(event);
        return;
    }
    // The frames of a pixel figure, so that a page of lights wakes the painter no more often than its people do.
    const double time = SpriteClock::frame(this);
    const double swing = (1 + std::cos(2 * std::numbers::pi * time / breathSeconds)) / 2;
    QPainter(this).fillRect(rect(), m_color.opacity(faintest + (1 - faintest) * swing));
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

} // namespace lumvane
