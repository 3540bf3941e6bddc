#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;

namespace lumvane {

class ScrollArea;

// Makes the sidebar's list one stop of the Tab key, which the keys then walk: Up and Down go from row to row, Left and
// Right between a row's controls, Return presses the control, Space folds the row and the menu key opens its menu.
// Only the rows in sight have widgets, so the focus stays on the list, which marks the control where the keys are.
// The keys follow the row that becomes selected, wherever it was chosen, and the list scrolls it into sight.
class SidebarKeys : public QObject {
public:
    explicit SidebarKeys(ScrollArea* list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Line = QList<QAbstractButton*>;

    void adopt(QWidget* widget);
    void follow(bool selected);
    bool handle(const QKeyEvent* event);
    QList<Line> lines() const;
    // The line of the control where the keys are, or of the first control in sight.
    qsizetype currentLine(const QList<Line>& all) const;
    void moveTo(QAbstractButton* control);
    void mark(bool shown);
    void openMenu();

    ScrollArea* m_list;
    QPointer<QAbstractButton> m_current;
};

} // namespace lumvane
