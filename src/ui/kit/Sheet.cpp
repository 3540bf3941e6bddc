/*
 * Builds a dialog's form as one column of fixed width, places it in the room its overlay offers
 * and dims the area behind it.
 */
#include "ui/kit/Sheet.h"

#include "ui/kit/Text.h"

namespace lumvane {
namespace {

constexpr Color scrim{{0x000000, 0.45}, {0x0E0F11, 0.22}};

} // namespace

void Sheet::setForm(const Value<QString>& title, int width, const Child& fields, std::initializer_list<Child> buttons,
                    int spacing)
{
    title.follow(this, [this](const QString& now) { setAccessibleName(now); });
    setBody(Column{make<Text>(title, TextStyle::title), fields, Row(buttons).alignRight().fillWidth()}
                .spacing(spacing)
                .padding(Space::sections)
                .fixedWidth(width));
}

Button& Sheet::cancelButton(const Value<QString>& title)
{
    return make<Button>(title, dismissing());
}

QPoint Sheet::place(QSize size) const
{
    // A little above the middle looks centred.
    const QRect room = this->room();
    // In a room 800 high, a sheet of 300 leaves 500 and starts at 200, where the exact middle
    // would be 250.
    return {room.left() + (room.width() - size.width()) / 2, room.top() + (room.height() - size.height()) * 2 / 5};
}

void Sheet::paintEvent(QPaintEvent* event)
{
    // Painted first, so that whatever Overlay paints lies over the dimming.
    QPainter(this).fillRect(rect(), scrim.resolved());
    Overlay::paintEvent(event);
}

} // namespace lumvane
