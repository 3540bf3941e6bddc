/*
 * Draws the kit's buttons, from bezelled ones to links and header icons, and handles their menus,
 * keys and focus. Setters that can change the size end in changed(), which asks for a new layout
 * and a repaint. The size hints and paintEvent() share titleFont(), insets() and adornmentWidth(),
 * so what is measured is what is drawn. HeaderButton builds on this with a tip that its setters
 * fill in.
 */
#include "ui/kit/Button.h"

#include "ui/kit/Mnemonics.h"
#include "ui/kit/Overlay.h"
#include "ui/kit/TabOrder.h"
#include "ui/kit/TextStyle.h"
#include "ui/kit/TipPanel.h"

#include <QKeyEvent>
#include <QTimer>
#include <QtMath>

namespace lumvane {
namespace {

constexpr int iconGap = 6;
constexpr int chevronSide = 11;
constexpr Color bezel{{0xFFFFFF, 0.09}, {0xFFFFFF}};

} // namespace

Button::Button(const Value<QString>& title, Action action)
{
    // The colours depend on underMouse(), so the button has to be repainted when the pointer comes
    // and goes.
    setAttribute(Qt::WA_Hover);
    // Tab reaches the button but a click does not focus it, so a field keeps the keys while the
    // user clicks.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    priority();
    title.follow(this, [this](const QString& now) {
        // The same title again changes nothing and keeps the letter. A new title drops it, because
        // the letter is a position in the old words.
        if (std::exchange(m_title, now) == now)
            return;
        m_letter.reset();
        setText(Widgets::literalLabel(now));
        changed();
    });
    if (action)
        connect(this, &QAbstractButton::clicked, this, std::move(action));
    // face() and foreground() ask whether the window is active, so a change of that needs a
    // repaint although nothing in the button changed.
    Widgets::onEvent(this, [this](QEvent* event) {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
            update();
        return false;
    });
}

Button& Button::kind(const Value<Kind>& kind)
{
    return follow(kind, [](Button* button, Kind now) {
        button->m_kind = now;
        // The button's own flag is kept apart from the kind, so leaving Kind::danger does not undo
        // an earlier actsAtOnce(), and the two calls can come in either order.
        TabOrder::setActsAtOnce(button, button->m_actsAtOnce || now == Kind::danger);
        button->setCursor(now == Kind::link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        button->changed();
    });
}

Button& Button::small()
{
    m_small = true;
    return fontSize(TextStyle::caption.size);
}

Button& Button::fontSize(double points)
{
    m_fontSize = points;
    return changed();
}

Button& Button::semibold()
{
    m_weight = QFont::DemiBold;
    return changed();
}

Button& Button::regular()
{
    m_weight = QFont::Normal;
    return changed();
}

Button& Button::icon(const Value<Icon>& icon)
{
    return follow(icon, [](Button* button, const Icon& now) {
        button->m_icon = now;
        button->changed();
    });
}

Button& Button::iconOnly(const Value<Icon>& icon)
{
    return showTitle(false).icon(icon);
}

Button& Button::showTitle(bool shown)
{
    m_showsTitle = shown;
    return changed();
}

Button& Button::menu(Menu::Builder build, bool indicator)
{
    m_indicator = indicator;
    // The builder is kept and runs at each click, so the menu lists what there is at that moment.
    connect(this, &QAbstractButton::clicked, this, [this, build = std::move(build)] {
        Menu::openBelow(this, 2, [&](Menu& menu) {
            menu.setMinimumWidth(width());
            // A click on the button closes its menu, and must not open it again.
            menu.setAttribute(Qt::WA_NoMouseReplay);
            build(menu);
        });
    });
    return changed();
}

Button& Button::byDefault()
{
    m_default = true;
    return *this;
}

Button& Button::actsAtOnce()
{
    m_actsAtOnce = true;
    TabOrder::setActsAtOnce(this);
    return *this;
}

void Button::setLetter(std::optional<qsizetype> at)
{
    // An underline takes no room, so a repaint is enough and the layout is left alone.
    if (std::exchange(m_letter, at) != at)
        update();
}

Button& Button::changed()
{
    updateGeometry();
    update();
    return *this;
}

QFont Button::titleFont() const
{
    // A weight set by semibold() or regular() wins over the one that goes with the kind.
    return Theme::font(m_fontSize, m_weight.value_or(m_kind == Kind::link ? QFont::Normal : QFont::Medium));
}

QMargins Button::insets() const
{
    // A link adds no space of its own, so it can stand in line with text.
    if (m_kind == Kind::link)
        return contentsMargins();
    const bool titled = !shownTitle().isEmpty();
    // The highlight of a header action reaches four points beyond its glyph and title.
    if (m_kind == Kind::header)
        return contentsMargins() + QMargins(4, 4, 4, 4);
    if (m_kind == Kind::borderless)
        return contentsMargins() + QMargins(titled ? 6 : 4, 3, titled ? 6 : 4, 3);
    // A titled button has 12 at each side, or 8 when small; a glyph alone has 6 or 4.
    const int side = titled ? (m_small ? 8 : 12) : (m_small ? 4 : 6);
    return contentsMargins() + QMargins(side, 3, side, 3);
}

int Button::adornmentWidth() const
{
    // The gap after the icon counts only when a title follows. An icon 16 wide with a title and a
    // chevron takes 16 + 6 + 6 + 11 = 39.
    const int gap = m_icon.isNull() || shownTitle().isEmpty() ? 0 : iconGap;
    return m_icon.size().width() + gap + (m_indicator ? iconGap + chevronSide : 0);
}

QSize Button::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    // The title's width is rounded up, as a fraction lost here would cut its last letter.
    const QSize content(qCeil(metrics.horizontalAdvance(shownTitle())) + adornmentWidth(),
                        std::max(qCeil(metrics.height()), m_icon.size().height()));
    const int lowest = !hasBezel() ? 0 : m_small ? 22 : 28;
    // The lowest size holds both ways, so a bezel around a narrow glyph is no narrower than 28, or
    // 22 when small.
    return content.grownBy(insets()).expandedTo({lowest, lowest});
}

QSize Button::minimumSizeHint() const
{
    constexpr int fewLetters = 40;
    // Leaves 40 for the title, which is then elided. A plain button with a title 120 wide and no
    // icon hints at 144 and can shrink to 64; one that hints at less keeps its hint. The height is
    // not reduced.
    return sizeHint().boundedTo(QSize(adornmentWidth() + fewLetters, QWIDGETSIZE_MAX).grownBy(insets()));
}

Decoration Button::face() const
{
    const double radius = m_small ? 6 : 8;
    // Under the pointer only in the window that the user works in, as the tip.
    const bool lit = isEnabled() && ((underMouse() && isActiveWindow()) || isDown());
    switch (m_kind) {
    case Kind::primary:
        return {.fill = !isEnabled() ? Theme::raised : m_tint.isClear() ? Theme::accent : m_tint, .radius = radius};
    case Kind::plain:
    case Kind::danger:
        return {m_selected ? Theme::raised : bezel, Theme::line, radius};
    case Kind::borderless:
        return {.fill = lit || m_selected ? Theme::selection : Theme::clear, .radius = Corner::control};
    case Kind::header:
        return {.fill = lit || m_selected ? Theme::selection : Theme::clear, .radius = Decoration::capsule};
    case Kind::link:
        break;
    }
    // A link has no fill; its radius is still needed for the focus ring.
    return {.radius = Corner::link};
}

Color Button::foreground() const
{
    // A glyph alone on a primary button is lit only while it can be pressed in the window the user works in.
    if (m_kind == Kind::primary && shownTitle().isEmpty())
        return isEnabled() && isActiveWindow() ? Theme::white : Theme::muted;
    // Primary is settled before the tint is looked at, because there the tint is the fill and a
    // title in the same colour would vanish.
    if (m_kind == Kind::primary)
        return isEnabled() ? Theme::white : Theme::ink;
    if (!m_tint.isClear())
        return m_tint;
    if (m_kind == Kind::borderless && shownTitle().isEmpty())
        return Theme::muted;
    return m_kind == Kind::danger ? Theme::coral : m_kind == Kind::link ? Theme::sky : Theme::ink;
}

void Button::paintEvent(QPaintEvent* event)
{
    Widget::paintEvent(event);
    QPainter painter(this);
    Decoration shape = face();
    shape.radius = std::max(shape.radius, backdrop().radius);
    shape.paint(painter, rect());
    // Borderless and header buttons already show the pointer in face(), so hover is laid only over
    // a bezel. A press shows on every kind but a link.
    if (isEnabled() && (isDown() || (hasBezel() && underMouse())) && m_kind != Kind::link)
        Decoration{.fill = isDown() ? Theme::raised : Theme::hover, .radius = shape.radius}.paint(painter, rect());
    paintFocusRing(painter, this, shape.radius);

    QFont font = titleFont();
    font.setUnderline(m_kind == Kind::link && underMouse() && isEnabled());
    const QFontMetricsF metrics(font);
    QRect area = rect() - insets();
    const int room = area.width() - adornmentWidth();
    // One pixel to spare keeps rounding from eliding a title that just fits.
    const QString title = metrics.elidedText(shownTitle(), Qt::ElideRight, room + 1);
    // The letter is underlined only on the whole title.
    const bool lettered = m_letter && title == shownTitle();
    // Moving the left edge takes icon and title along together: with a room of 100 and a title of
    // 60, both shift by 20. With a chevron they stay at the left.
    if (!m_indicator)
        area.setLeft(area.left() + (room - qCeil(metrics.horizontalAdvance(title))) / 2);

    // Set only now, so a disabled button fades its icon and title but not its fill.
    painter.setOpacity(isEnabled() ? 1 : disabledOpacity);
    painter.setFont(font);
    painter.setPen(foreground().resolved());
    m_icon.paint(painter, {area.topLeft(), QSize(m_icon.size().width(), area.height())}, foreground());
    painter.drawText(area.adjusted(m_icon.isNull() ? 0 : m_icon.size().width() + iconGap, 0, 0, 0),
                     Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | (lettered ? Qt::TextShowMnemonic : 0),
                     lettered ? Mnemonics::marked(title, *m_letter) : title);
    // The chevron keeps to the right edge, in the width that adornmentWidth() set aside for it.
    if (m_indicator)
        Icon(Symbol::chevronDown, chevronSide)
            .paint(painter, area.adjusted(area.width() - chevronSide, 0, 0, 0), foreground().opacity(0.7));
}

void Button::keyPressEvent(QKeyEvent* event)
{
    // A held Return was meant for what took it first, such as the page below a sheet that it opened.
    if (!Widgets::isReturn(event))
        QAbstractButton::keyPressEvent(event);
    else if (!event->isAutoRepeat())
        click();
}

void Button::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    // Turned off by what it did, as a Save that empties its form: Qt hands the focus on to the next control or to
    // none, and the keys would lose their place. It goes back to the control before, where the user came from. Not in
    // a sheet, where a Return meant for this must not reach another button.
    if (isEnabled() || !isVisible() || Widgets::ancestor<Overlay>(this))
        return;
    // The focus is still changing hands while this handler runs, so the heir is chosen on the next
    // turn of the event loop. By then the button may be enabled again or hidden, so both are
    // checked once more. With the button as context, the call is dropped if it is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (isEnabled() || !isVisible())
            return;
        if (QWidget* heir = TabOrder::before(window(), this))
            heir->setFocus(Qt::BacktabFocusReason);
    });
}

HeaderButton::HeaderButton(const Value<QString>& title, const Value<Icon>& icon, Action action)
    : Button(title, std::move(action))
{
    // The hover handler below holds the same Tip that help(), keys() and now() write to, so what
    // they set after construction still shows.
    m_tip->title = title;
    // The mouse leaves it in QWidget's destructor, when it is a HeaderButton no more.
    kind(Kind::header).iconOnly(icon).onHover([area = static_cast<QWidget*>(this), tip = m_tip](bool hovering) {
        TipPanel::hover(area, *tip, hovering);
    });
}

HeaderButton& HeaderButton::titled(const Value<bool>& shown)
{
    shown.follow(this, [this](bool now) { showTitle(now); });
    return *this;
}

HeaderButton& HeaderButton::help(const Value<QString>& detail)
{
    m_tip->detail = detail;
    // The detail is also given to assistive tools, which do not see the tip.
    follow(detail, &QWidget::setAccessibleDescription);
    return *this;
}

HeaderButton& HeaderButton::keys(Command command)
{
    m_tip->keys = Shortcuts::hint(command);
    return *this;
}

HeaderButton& HeaderButton::now(Tip::Now line)
{
    m_tip->now = std::move(line);
    return *this;
}

} // namespace lumvane
