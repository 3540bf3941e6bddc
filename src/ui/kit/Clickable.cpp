/*
 * Wraps content in a `QAbstractButton` and paints its states itself. The selection is the button's
 * checked state, set only from the followed value, since a click does not toggle it. `paintEvent`
 * draws the highlight, then the list mark, then the focus ring, so that the ring stays on top.
 */
#include "ui/kit/Clickable.h"

#include "ui/kit/Text.h"

#include <QKeyEvent>

namespace lumvane {

Clickable::Clickable(Action action)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    rounded(Corner::row).onHover([this](bool hovering) {
        m_hovering.set(hovering);
        update();
    });
    if (action)
        connect(this, &QAbstractButton::clicked, this, std::move(action));
}

Clickable::Clickable(const Child& content, Action action)
    : Clickable(std::move(action))
{
    setContent(this, content);
}

Clickable& Clickable::selected(const Value<bool>& selected)
{
    // Qt ignores `setChecked` on a button that is not checkable, so this must come before the
    // value is followed.
    setCheckable(true);
    return follow(selected, &QAbstractButton::setChecked);
}

Clickable& Clickable::flat()
{
    m_highlights = false;
    return *this;
}

Clickable& Clickable::hoverFill(std::optional<Color> fill)
{
    m_hoverFill = fill;
    return *this;
}

Clickable& Clickable::listRow()
{
    m_marksSelection = true;
    update();
    return *this;
}

bool Clickable::event(QEvent* event)
{
    // The texts inside can change after construction, so the name is taken again when the button
    // is shown and when its layout is asked to redo itself. Empty labels are passed over; if no
    // text has a label, the previous name stays.
    if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
        const QList<Text*> texts = Widgets::descendants<Text>(this);
        const auto first = std::ranges::find_if(texts, [](const Text* text) { return !text->label().isEmpty(); });
        if (first != texts.end())
            setText(Widgets::literalLabel((*first)->label()));
    }
    return QAbstractButton::event(event);
}

void Clickable::paintEvent(QPaintEvent* event)
{
    Widget::paintEvent(event);
    QPainter painter(this);
    const double radius = backdrop().radius;
    const bool hovered = isEnabled() && *m_hovering && m_hoverFill;
    // `*m_hoverFill` is read only when the button is unchecked, and then `hovered` has made sure
    // that it holds a colour.
    if (m_highlights && (isChecked() || hovered))
        Decoration{.fill = isChecked() || (isDown() && m_pressLights) ? Theme::selection : *m_hoverFill,
                   .radius = radius}
            .paint(painter, rect());
    if (m_marksSelection && isChecked()) {
        constexpr int markWidth = 3;
        constexpr int markInset = 6;
        // Inset at both ends: in a row 30 high the mark starts at 6 and is 18 high.
        const QRect mark(0, markInset, markWidth, height() - 2 * markInset);
        Decoration{.fill = Theme::sky, .radius = Decoration::capsule}.paint(painter, mark);
    }
    paintFocusRing(painter, this, radius);
}

void Clickable::keyPressEvent(QKeyEvent* event)
{
    // `QAbstractButton` leaves Return to others, so it clicks here, on the press; Space keeps Qt's
    // handling.
    if (Widgets::isReturn(event))
        click();
    else
        QAbstractButton::keyPressEvent(event);
}

PageCardRow::PageCardRow(const Value<bool>& isSelected, const Child& label, Action action)
    : Clickable(Row{label}.fillWidth().padding(Space::rows, 0).minHeight(Height::cardRow), std::move(action))
{
    // A pressed row keeps the hover fill, so it does not look selected before `isSelected` says
    // so.
    m_pressLights = false;
    selected(isSelected);
}

} // namespace lumvane
