#pragma once

#include "base/Beat.h"
#include "ui/kit/Button.h"

#include <QPointer>

namespace lumvane {

// The Allow of a request. It takes no click until its card has stood still in its place for a moment that a person
// can see, and looks unavailable until then: a click meant for the card that was there before allows nothing. One
// that came to rest under a pointer that has not moved since waits for the pointer to move.
class AllowButton : public Button {
public:
    static constexpr Duration hold = 1s;

    AllowButton(Action action, BeatClock& clock);

    // What it allows has changed in place.
    void changed();
    // Whether it has stood still for the hold: the key may allow it, wherever the pointer is.
    bool isStill() const { return m_still && !m_placeDue; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent*) override { }

private:
    void watchAncestors();
    std::optional<QRect> place() const;
    void checkPlace();
    void settlePlace();
    void settle();
    void waitForPointer(bool waiting);
    void updateEnabled();

    Beat m_beat;
    bool m_still = false;
    // Where the pointer was when the card last moved, and, while the button waits for it to move, where it rests.
    QPoint m_pointerAtChange;
    std::optional<QPoint> m_resting;
    std::optional<QRect> m_place; // in its window, while it is visible
    bool m_placeDue = false;
    QList<QPointer<QWidget>> m_watched;
};

} // namespace lumvane
