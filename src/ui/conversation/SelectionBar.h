#pragma once

#include "ui/kit/HeaderIcon.h"
#include "ui/kit/Stack.h"

#include <QDeadlineTimer>

class QMouseEvent;

namespace lumvane {

struct SelectionAction {
    QString title;
    HeaderIcon icon = HeaderIcon::plus;
    std::function<void(const QString& selected)> run;

    bool operator==(const SelectionAction& other) const { return title == other.title; }
};

// The buttons that float over a region of texts or a terminal once the mouse has selected something in it.
class SelectionBar : public View {
public:
    SelectionBar(QWidget* region, const Value<QList<SelectionAction>>& actions);

    // Its corner, for a selection that ended at `at`.
    static QPoint place(QSize size, QPoint at, int regionWidth);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void heard(const QWidget* receiver, const QEvent* event);
    void released(const QMouseEvent* event);
    void finishGesture(bool maySelect);
    void offer(const QString& text);

    Value<QList<SelectionAction>> m_actions;
    std::optional<QPoint> m_pressed;
    bool m_repeatedClick = false;
    QDeadlineTimer m_repeatsUntil;
    std::pair<quint64, QPointF> m_lastRelease;
    QPoint m_at;
    QString m_text;
    // A program in a terminal may keep the mouse to itself, and copy what was dragged over.
    bool m_copiedSincePress = false;
    QDeadlineTimer m_awaitsCopy;
};

// Gives `region` a selection bar, and gives it back.
Child selectionActions(const Child& region, const Value<QList<SelectionAction>>& actions);

} // namespace lumvane
