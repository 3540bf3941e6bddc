/*
 * Two controls over one binding: a check box drawn by the platform style, and a switch that
 * inherits its behaviour but paints itself. A click writes to the binding, and the checked state
 * follows from there, so a refused change never shows.
 */
#include "ui/kit/Toggle.h"

#include "ui/kit/TextStyle.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace lumvane {

CheckBox::CheckBox(const Value<QString>& title, const Binding<bool>& on)
    : m_on(on)
{
    setFocusPolicy(Qt::TabFocus);
    setFont(TextStyle::compact.font());
    rigid().follow(Value<bool>(on), &QAbstractButton::setChecked);
    follow(title, [](CheckBox* box, const QString& now) { box->setText(Widgets::literalLabel(now)); });
}

void CheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // A clear tint leaves the title in the style's own colour.
    if (!m_tint.isClear())
        option.palette.setColor(QPalette::WindowText, m_tint.resolved());
    painter.drawControl(QStyle::CE_CheckBox, option);
}

Toggle::Toggle(const Value<QString>& name, const Binding<bool>& on)
    : CheckBox({}, on)
{
    named(name);
}

void Toggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1 : disabledOpacity);
    Decoration{.fill = isChecked() ? Theme::accent : Theme::trackOff, .radius = Decoration::capsule}.paint(painter,
                                                                                                           rect());
    // At 34 by 20 the knob is 16 across, with its left edge at 2 when off and at 34 - 16 - 2 = 16
    // when on.
    const int side = height() - 4;
    Decoration{.fill = Theme::white, .radius = Decoration::capsule}.paint(
        painter, QRect(isChecked() ? width() - side - 2 : 2, 2, side, side));
    paintFocusRing(painter, this, Decoration::capsule);
}

} // namespace lumvane
