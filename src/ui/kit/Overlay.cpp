/*
 * Covers a window with a child widget that holds a panel, and keeps the mouse, the keys and the
 * focus there while `m_open` is set. `open` joins the window, hooks the event filters and the
 * focus signal, then lays out the panel and takes the focus; `dismiss` gives the focus back and
 * deletes later. A subclass says through `place` where the panel should go, and `layOut` keeps it
 * within `room`. Overlays of one window are siblings, and `topmost` settles which of them answers
 * focus changes and Alt letters.
 */
#include "ui/kit/Overlay.h"

#include "ui/kit/Button.h"
#include "ui/kit/Mnemonics.h"
#include "ui/kit/ScrollArea.h"
#include "ui/kit/TabOrder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace lumvane {
namespace {

constexpr int radius = Corner::card;
constexpr int shadowReach = 18;
constexpr int popoverGap = 6;

} // namespace

Overlay::Overlay()
    : m_panel(new View)
{
    // A mouse event that nothing here handles would otherwise pass on to the window that is
    // covered.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::ClickFocus);
    m_panel->setParent(this);
    m_panel->fillColor(Theme::surface, radius).border(Theme::line);
}

Overlay::~Overlay()
{
    // QWidget's destructor moves the focus away, when this is an Overlay no more.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void Overlay::setBody(const Child& content)
{
    setContent(m_panel, make<ScrollArea>(content).hugsContent());
}

void Overlay::open(QWidget* from)
{
    QWidget* host = from->window();
    m_origin = from;
    // Read before the overlay takes the focus, so that `dismiss` can give it back.
    m_focusBefore = host->focusWidget();
    m_open = true;
    setParent(host);
    setGeometry(host->rect());
    host->installEventFilter(this);
    // When `from` dies the overlay goes at once and without `m_dismissed`. Clearing `m_open` first
    // keeps `topmost` and the focus watcher from treating it as open during its destruction.
    connect(from, &QObject::destroyed, this, [this] {
        m_open = false;
        delete this;
    });
    // Focus that lands elsewhere in this window is pulled back; other windows keep theirs. Only
    // the topmost overlay does so, or two open ones would take it from each other without end.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (m_open && now && now->window() == window() && !isAncestorOf(now) && now != this && topmost(this) == this)
            takeFocus();
    });
    // Alt and a letter reach the control that has the focus, which would type the letter, before the sheet.
    if (hasLetters())
        qApp->installEventFilter(this);
    // `setParent` left the widget hidden. `raise` also moves it to the end of the window's
    // children, where `topmost` starts looking.
    show();
    raise();
    layOut();
    takeFocus();
}

void Overlay::dismiss()
{
    // A second call does nothing, so `m_dismissed` runs at most once for each `open`.
    if (!std::exchange(m_open, false))
        return;
    // This comes before `hide`, which would pass the focus on along the tab chain. As `m_open` is
    // already false, the watcher set up in `open` lets it go.
    if (m_focusBefore) {
        lower();
        m_focusBefore->setFocus();
    }
    hide();
    // The call often comes from a button inside the panel, which must outlive its own click
    // handler.
    deleteLater();
    if (m_dismissed)
        m_dismissed();
}

// The action runs after `dismiss`, when the focus is back and `m_dismissed` has run. The result
// holds `this`, so it mustn't be called once the overlay is deleted.
Action Overlay::dismissing(Action action)
{
    return [this, action = std::move(action)] {
        dismiss();
        if (action)
            action();
    };
}

Overlay* Overlay::topmost(const QWidget* widget)
{
    // Qt keeps children in stacking order with the front one last. An overlay that was dismissed
    // but not yet deleted is passed over by its `m_open`.
    const QObjectList& children = widget->window()->children();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (auto* overlay = dynamic_cast<Overlay*>(*child); overlay && overlay->m_open)
            return overlay;
    }
    return nullptr;
}

QList<QWidget*> Overlay::controls() const
{
    return TabOrder::controls(m_panel);
}

void Overlay::takeFocus()
{
    if (m_panel->isAncestorOf(window()->focusWidget()))
        return;
    // The first field; without one the button that Return presses, else the first control that doesn't act at once.
    // Buttons ignore a held Return, which was meant for what lies below.
    const QList<QWidget*> all = controls();
    // Qt widgets that take typed text set this attribute, which tells a field from a button.
    const auto field =
        std::ranges::find_if(all, [](QWidget* widget) { return widget->testAttribute(Qt::WA_InputMethodEnabled); });
    QWidget* first = field != all.end() ? *field : defaultControl(all);
    // A button that Return presses but that waits, as one does that decides, leaves the focus with the sheet: Return
    // then reaches it once it takes clicks, rather than the control that would have had the focus instead.
    const QList<Button*> buttons = Widgets::descendants<Button>(m_panel);
    if (field == all.end() && std::ranges::any_of(buttons, [](const Button* button) {
            return button->isDefault() && !button->isEnabled();
        }))
        first = nullptr;
    (first ? first : this)->setFocus(Qt::OtherFocusReason);
    Widgets::showFocusFromNow(this);
}

QWidget* Overlay::defaultControl(const QList<QWidget*>& all) const
{
    const auto byDefault = std::ranges::find_if(all, [](QWidget* widget) {
        const auto* button = dynamic_cast<const Button*>(widget);
        return button && button->isDefault() && !TabOrder::actsAtOnce(button);
    });
    return byDefault != all.end() ? *byDefault : TabOrder::first(m_panel);
}

QList<Button*> Overlay::letteredButtons() const
{
    QList<Button*> buttons = Widgets::descendants<Button>(m_panel);
    buttons.removeIf([this](const Button* button) {
        // Visibility is asked relative to the panel, so the answer doesn't depend on whether the
        // overlay itself is shown yet.
        return !button->isVisibleTo(m_panel) || !button->showsTitle() || button->title().isEmpty();
    });
    // The button that Return presses chooses first, then the others in reading order.
    const QList<QWidget*> order = controls();
    // False sorts before true, so default buttons lead. A button missing from `order` has index -1
    // and comes before the others of its group.
    std::ranges::stable_sort(
        buttons, {}, [&](const Button* button) { return std::pair(!button->isDefault(), order.indexOf(button)); });
    return buttons;
}

void Overlay::assignLetters()
{
    if (!hasLetters())
        return;
    const QList<Button*> buttons = letteredButtons();
    QStringList titles;
    for (const Button* button : buttons)
        titles << button->title();
    const QList<std::optional<qsizetype>> letters = Mnemonics::letters(titles);
    // `letters` is read by the index of the title, so `titles` must keep the order of `buttons`.
    for (qsizetype at = 0; at < buttons.size(); ++at)
        buttons[at]->setLetter(letters[at]);
}

bool Overlay::pressByLetter(const QKeyEvent* event)
{
    if (!(event->modifiers() & Qt::AltModifier))
        return false;
    // The titles may have changed since the letters were drawn.
    assignLetters();
    for (Button* button : letteredButtons()) {
        if (button->letter() && Mnemonics::isLetterKey(event, button->title(), *button->letter())) {
            // A disabled button or a held key presses nothing, but the key still counts as handled
            // and isn't typed into a field.
            if (button->isEnabled() && !event->isAutoRepeat())
                button->click();
            return true;
        }
    }
    return false;
}

bool Overlay::focusNextPrevChild(bool next)
{
    if (!m_open)
        return QWidget::focusNextPrevChild(next);
    const QList<QWidget*> all = controls();
    const QWidget* focused = window()->focusWidget();
    // When the focused control is hidden or disabled, no button inherits the Return that was meant for it.
    if (all.isEmpty() || (focused && (!focused->isVisible() || !focused->isEnabled()))) {
        setFocus();
        return true;
    }
    const qsizetype at = all.indexOf(focused);
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // Wraps at both ends. With three controls, next from 2 gives (3 + 3) % 3 = 0, and back from 0
    // gives (-1 + 3) % 3 = 2. When the overlay itself has the focus `at` is -1, so next goes to
    // the first and back to the last.
    all[((next ? at + 1 : std::max<qsizetype>(at, 0) - 1) + all.size()) % all.size()]->setFocus(
        next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QRect Overlay::room() const
{
    QRect area = rect();
    // The menu bar stays in sight.
    if (const auto* bar =
            parentWidget() ? parentWidget()->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        bar && bar->isVisible())
        area.setTop(bar->geometry().bottom() + 1);
    return area.adjusted(margin, margin, -margin, -margin);
}

void Overlay::layOut()
{
    const QRect room = this->room();
    const int width = std::min(m_panel->sizeHint().width(), room.width());
    const QSize size(width, std::min(m_panel->heightForWidth(width), room.height()));
    const QPoint wanted = place(size);
    const QRect before = m_panel->geometry();
    // Keeps the wanted place within the room. If the room spans 12 to 787 and the panel is 300
    // wide, a wanted x of 600 becomes 787 + 1 - 300 = 488; the 1 is there because `right` is the
    // last point inside.
    m_panel->setGeometry({QPoint(std::max(room.left(), std::min(wanted.x(), room.right() + 1 - size.width())),
                                 std::max(room.top(), std::min(wanted.y(), room.bottom() + 1 - size.height()))),
                          size});
    // The overlay paints the shadow around the panel, so it must repaint when the panel moves or
    // changes size.
    if (m_panel->geometry() != before)
        update();
}

bool Overlay::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::Resize:
        layOut();
        assignLetters();
        break;
    case QEvent::MouseButtonPress:
        if (!m_panel->geometry().contains(static_cast<QMouseEvent*>(event)->pos()))
            clickedOutside();
        return true;
    case QEvent::ShortcutOverride:
        // The window's commands rest while it is covered.
        event->setAccepted(!Shortcuts::matches(Command::quit, static_cast<QKeyEvent*>(event)));
        return true;
    case QEvent::ContextMenu:
    case QEvent::Wheel:
        // Accepted here, so that a wheel turn at the end of the panel's scrolling doesn't move
        // what lies below.
        event->accept();
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

bool Overlay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == parentWidget())
        setGeometry(parentWidget()->rect());
    // The filter on the application sees the events of every widget, so keys count only for the
    // topmost overlay and what it holds.
    if (event->type() != QEvent::KeyPress || !m_open || topmost(this) != this)
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget && (widget == this || isAncestorOf(widget)) && pressByLetter(static_cast<QKeyEvent*>(event));
}

void Overlay::paintEvent(QPaintEvent* event)
{
    // The shadow is costly, and most repaints lie wholly under the panel.
    const QRegion exposed = event->region() - m_panel->geometry().adjusted(1, radius, -1, -radius);
    if (exposed.isEmpty())
        return;
    QPainter painter(this);
    painter.setClipRegion(exposed);
    paintShadow(painter, m_panel->geometry(), radius, shadowReach);
}

// Gets the keys that the focused control left unhandled. Those ignored here still stop, since a
// key event stays accepted unless `ignore` is called.
void Overlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    if (!Widgets::isReturn(event) || event->isAutoRepeat())
        return;
    const QList<Button*> buttons = Widgets::descendants<Button>(m_panel);
    if (const auto found = std::ranges::find_if(buttons, &Button::isDefault); found != buttons.end())
        (*found)->click();
}

QPoint Popover::place(QSize size) const
{
    if (!origin())
        return {};
    // The overlay fills its window from the corner, so window coordinates are also its own.
    const QRect anchor(origin()->mapTo(window(), QPoint()), origin()->size());
    if (m_edge == Edge::trailing)
        return {anchor.right() + popoverGap, anchor.center().y() - size.height() / 2};
    // In a height of 800, an anchor from 670 to 700 and a panel 100 high need 700 + 6 + 100 + 12 =
    // 818, so the panel goes above, at 670 - 6 - 100 = 564.
    const bool fitsBelow = anchor.bottom() + popoverGap + size.height() + margin <= height();
    return {anchor.center().x() - size.width() / 2,
            fitsBelow ? anchor.bottom() + popoverGap : anchor.top() - popoverGap - size.height()};
}

void presentWhile(QWidget* owner, const Binding<bool>& shown, std::function<Overlay&()> build)
{
    // A cleared flag becomes no value, which closes the overlay. Closing by the user must clear
    // the flag, because `presentFor` looks again after each closing and would build another while
    // it is set.
    presentFor(
        owner, [shown] { return shown() ? std::optional(true) : std::nullopt; },
        [build = std::move(build)](bool) -> Overlay& { return build(); }, [shown] { shown.set(false); });
}

} // namespace lumvane
