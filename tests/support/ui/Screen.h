#pragma once

#include "support/Test.h"
#include "ui/kit/Stack.h"

#include <QPointer>

#include <stdexcept>

namespace lumvane::test {

// A view in an active window of its own, handled as a user would. Every call first lets pending updates run.
// While a sheet is open, only the sheet can be found. What cannot be found throws, with the texts that are there.
class Screen {
public:
    explicit Screen(const Child& content, QSize size = {900, 640});
    ~Screen();

    QWidget* window() const { return m_window.get(); }

    // Every visible text: labels, titles of buttons, and what fields hold.
    QStringList texts() const;
    bool shows(const QString& text) const { return texts().contains(text); }

    // The first visible control with this accessible name or title, else such a text. Null when there is none.
    QWidget* find(const QString& name) const;
    QWidget* get(const QString& name) const;

    void click(const QString& name) const;
    void hover(const QString& name) const;
    // Focuses the field and types at its caret.
    void type(const QString& field, const QString& text) const;
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;

    void openContextMenu(const QString& name) const;
    // Of the menu that is open.
    static QStringList menuTitles();
    static void choose(const QString& title);

private:
    std::unique_ptr<QWidget> m_window;
};

// A button that decides takes a click only once it has stood still in sight: a user waits for it, as a click does here,
// for a little longer than it holds. One that stays unavailable, because what it decides on has not all been seen, is
// clicked all the same.
void waitToDecide(const QWidget* control);

// A widget that a test holds across a wait, a click or an answer, any of which may take it away: a test that touches
// it through this fails plainly once it has gone, rather than reading freed memory.
template <typename T>
T& live(const QPointer<T>& widget)
{
    if (!widget)
        throw std::runtime_error("The widget went away, with the card or the list that held it.");
    return *widget;
}

// The sheet in front, or else the window itself.
QWidget* frontOf(QWidget* window);
// The text without the isolates around the names in it, which are not seen: as a person reads it.
QString withoutIsolates(QString text);
QStringList visibleTexts(QWidget* root);
QWidget* findNamed(QWidget* root, const QString& name);

// Saves NAME-light.png and NAME-dark.png into the folder that LUMVANE_TEST_SHOTS names. Nothing while it is unset.
void saveScreenshots(QWidget* widget, const QString& name);

} // namespace lumvane::test
