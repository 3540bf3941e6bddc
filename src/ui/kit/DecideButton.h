#pragma once

#include "base/Beat.h"
#include "ui/kit/Button.h"

#include <QPointer>

namespace lumvane {

// A button that decides on something that the user must see first: allows, denies, removes or runs. It takes no click
// until it has been in sight, in a window that the user can see, and still there for a moment that a person can see,
// and looks unavailable until then: a click meant for what was there before decides nothing. The moment counts again
// after its window was covered, minimised or left, and after the button moved, appeared or what it decides on
// changed. One that came to rest under a pointer that has not moved since waits for the pointer to leave it.
class DecideButton : public Button {
public:
    static constexpr Duration hold = 1s;

    DecideButton(const Value<QString>& title, Action action, BeatClock& clock = BeatClock::events());

    // What it decides on has changed in place.
    void changed();
    // It decides only while `seen` holds: once all of what it decides on has been in sight.
    DecideButton& onceSeen(const Value<bool>& seen);
    // It counts only while `shown`, which shows what it decides on and holds the button, is wholly in sight too.
    DecideButton& decidingOn(QWidget* shown);
    // Whether it has stood still in sight for the hold: a key may press it, wherever the pointer is.
    bool isStill() const { return m_still && !m_placeDue && m_seen; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent*) override { }

private:
    std::optional<QRect> place() const;
    void sightChanged();
    void settlePlace();
    void startCounting();
    void settle();
    void waitForPointer(bool waiting);
    void updateEnabled();

    Beat m_beat;
    bool m_counting = false;
    bool m_still = false;
    bool m_seen = true;
    bool m_waitsForPointer = false;
    std::optional<QRect> m_place; // in its window, while it is in sight
    QPointer<QWidget> m_shown;
    bool m_placeDue = false;
};

} // namespace lumvane
