/*
 * Feeds one colour value to both the light and the text, so that they change together.
 */
#include "ui/sidebar/Count.h"

#include "ui/kit/StatusParts.h"

namespace lumvane {

Count::Count(const Value<QString>& text, const Value<Color>& color)
{
    Row{make<StatusLight>(color, 6), make<Text>(text, TextStyle::label).color(color).lines(1).rigid()}
        .spacing(Space::beside)
        .attachTo(this);
    rigid();
}

} // namespace lumvane
