#include "ui/kit/DecideButton.h"

#include "ui/kit/Sight.h"

#include <QApplication>
#include <QMouseEvent>

namespace lumvane {

DecideButton::DecideButton(const Value<QString>& title, Action action, BeatClock& clock)
    : Button(title, std::move(action))
    , m_beat(clock)
{
    new SightWatch(this, [this] { sightChanged(); });
    updateEnabled();
}

DecideButton& DecideButton::onceSeen(const Value<bool>& seen)
{
    seen.follow(this, [this](bool now) {
        m_seen = now;
        updateEnabled();
    });
    return *this;
}

DecideButton& DecideButton::decidingOn(QWidget* shown)
{
    m_shown = shown;
    sightChanged();
    return *this;
}

void DecideButton::changed()
{
    m_still = false;
    m_counting = false;
    m_beat.stop();
    waitForPointer(false);
    sightChanged();
    updateEnabled();
}

// Counting starts once it is wholly in sight in a window that can be seen, and ends when it leaves sight.
void DecideButton::startCounting()
{
    m_counting = true;
    // A pointer that the button came under was aimed at what was there, however the hand trembles on it meanwhile: the
    // button waits for it to leave.
    waitForPointer(rect().contains(mapFromGlobal(QCursor::pos())));
    m_beat.start(hold, [this] { settle(); });
}

void DecideButton::settle()
{
    m_beat.stop();
    m_counting = false;
    m_still = true;
    updateEnabled();
}

void DecideButton::waitForPointer(bool waiting)
{
    if (waiting == m_waitsForPointer)
        return;
    m_waitsForPointer = waiting;
    if (waiting)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void DecideButton::updateEnabled()
{
    setEnabled(isStill() && !m_waitsForPointer);
}

bool DecideButton::event(QEvent* event)
{
    if (event->type() == QEvent::Leave && m_waitsForPointer) {
        waitForPointer(false);
        updateEnabled();
    }
    return Button::event(event);
}

// Only the filter of the application sees the pointer move while the button is disabled.
bool DecideButton::eventFilter(QObject* watched, QEvent* event)
{
    if (m_waitsForPointer && event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->source() == Qt::MouseEventNotSynthesized
            && !rect().contains(mapFromGlobal(mouse->globalPosition().toPoint()))) {
            waitForPointer(false);
            updateEnabled();
        }
    }
    return Button::eventFilter(watched, event);
}

std::optional<QRect> DecideButton::place() const
{
    const bool inSight = Sight::whollyInSight(this) && (!m_shown || Sight::whollyInSight(m_shown));
    return inSight ? std::optional(QRect(mapTo(window(), QPoint()), size())) : std::nullopt;
}

// A layout may pass its rows through other places before it settles, as when a card comes in below: the button takes
// no click from the first step, and counts as moved, or out of sight, only if it still is once the event loop has
// turned. Out of sight it is no longer still, and counts again from when it is back.
void DecideButton::sightChanged()
{
    const auto now = place();
    if (now == m_place && (!now || m_still || m_counting))
        return;
    if (std::exchange(m_placeDue, true))
        return;
    updateEnabled();
    QMetaObject::invokeMethod(this, &DecideButton::settlePlace, Qt::QueuedConnection);
}

void DecideButton::settlePlace()
{
    m_placeDue = false;
    const auto now = place();
    if (now != m_place) {
        m_place = now;
        m_still = false;
        m_counting = false;
        m_beat.stop();
    }
    if (now && !m_still && !m_counting)
        startCounting();
    updateEnabled();
}

} // namespace lumvane
