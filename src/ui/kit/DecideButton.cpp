#include "ui/agent/AllowButton.h"

#include <QApplication>
#include <QMouseEvent>

namespace lumvane {
namespace {

// What moves the button in its window, or shows or hides it, happens to it or to one of its ancestors.
bool movesOrShows(QEvent::Type type)
{
    return type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide;
}

} // namespace

AllowButton::AllowButton(Action action, BeatClock& clock)
    : Button("Allow", std::move(action))
    , m_beat(clock)
{
    changed();
}

void AllowButton::changed()
{
    m_still = false;
    m_pointerAtChange = QCursor::pos();
    waitForPointer(false);
    m_beat.start(hold, [this] { settle(); });
    updateEnabled();
}

void AllowButton::settle()
{
    m_beat.stop();
    m_still = true;
    // A pointer that rested while the card slid under it was aimed at the card that was there.
    const QPoint pointer = QCursor::pos();
    waitForPointer(pointer == m_pointerAtChange && isVisible() && rect().contains(mapFromGlobal(pointer)));
    updateEnabled();
}

void AllowButton::waitForPointer(bool waiting)
{
    if (waiting == m_resting.has_value())
        return;
    if (waiting) {
        m_resting = QCursor::pos();
        qApp->installEventFilter(this);
    } else {
        m_resting.reset();
        qApp->removeEventFilter(this);
    }
}

void AllowButton::updateEnabled()
{
    setEnabled(m_still && !m_resting && !m_placeDue);
}

bool AllowButton::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        watchAncestors();
    const bool handled = Button::event(event);
    if (movesOrShows(event->type()))
        checkPlace();
    return handled;
}

bool AllowButton::eventFilter(QObject* watched, QEvent* event)
{
    if (m_resting && event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->source() == Qt::MouseEventNotSynthesized && mouse->globalPosition().toPoint() != *m_resting) {
            waitForPointer(false);
            updateEnabled();
        }
        return false;
    }
    // Only the filter of the application sees what happens elsewhere.
    if (!std::ranges::any_of(m_watched, [&](const QPointer<QWidget>& around) { return around == watched; }))
        return false;
    if (event->type() == QEvent::ParentChange)
        watchAncestors();
    else if (movesOrShows(event->type()))
        checkPlace();
    return false;
}

void AllowButton::watchAncestors()
{
    for (const QPointer<QWidget>& old : std::as_const(m_watched)) {
        if (old)
            old->removeEventFilter(this);
    }
    m_watched.clear();
    for (QWidget* around = parentWidget(); around; around = around->parentWidget()) {
        around->installEventFilter(this);
        m_watched << around;
        if (around->isWindow())
            break;
    }
    checkPlace();
}

std::optional<QRect> AllowButton::place() const
{
    return isVisible() ? std::optional(QRect(mapTo(window(), QPoint()), size())) : std::nullopt;
}

// A layout may pass its rows through other places before it settles, as when a card comes in below: the button takes
// no click from the first step, and counts as moved only if it is elsewhere once the event loop has turned.
void AllowButton::checkPlace()
{
    if (place() == m_place || m_placeDue)
        return;
    m_placeDue = true;
    updateEnabled();
    QMetaObject::invokeMethod(this, &AllowButton::settlePlace, Qt::QueuedConnection);
}

void AllowButton::settlePlace()
{
    m_placeDue = false;
    if (const auto now = place(); now != m_place) {
        m_place = now;
        changed();
    }
    updateEnabled();
}

} // namespace lumvane
