#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace lumvane {

// How far a widget is from the part of its window that is in sight, followed as the scroll areas around it move and
// as it is shown, hidden or painted; `reviewed` is called each time it has been looked at again. It comes near within
// `near` points and goes far beyond `far`; in between it stays as it was, so that one at the edge doesn't come and go.
class Nearness : public QObject {
public:
    struct Reach {
        int near = 0;
        int far = 0;
    };

    Nearness(QWidget* watched, Reach reach, std::function<void()> reviewed);

    bool isNear() const { return m_near; }
    // Whether some of it is in sight now, within the edges of its scroll areas and its window.
    bool inSight() const { return distance() == 0; }
    // In points, from what is in sight; the largest number for a widget that isn't shown.
    int distance() const;
    // Looks again once layout and scrolling have settled.
    void reviewSoon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followScrolling();
    void review();

    QWidget* m_watched;
    Reach m_reach;
    std::function<void()> m_reviewed;
    bool m_near = false;
    bool m_followsScrolling = false;
    QTimer m_review;
};

} // namespace lumvane
