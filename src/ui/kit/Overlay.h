#pragma once

#include "ui/kit/Stack.h"

#include <QPointer>

class QKeyEvent;

namespace lumvane {

class Button;

// A floating panel over a whole window, which takes the mouse, the keys and the focus until it is dismissed.
// Escape dismisses it, and Return presses its `byDefault` button.
class Overlay : public QWidget {
public:
    // Shows it over the window of `from`. It goes away with `from`.
    void open(QWidget* from);
    // Closes and deletes it.
    void dismiss();
    // An action that dismisses it and then runs `action`.
    Action dismissing(Action action = {});
    void onDismiss(Action dismissed) { m_dismissed = std::move(dismissed); }

    // The content scrolls when the window is too low for it.
    void setBody(const Child& content);

    // The one in front in the window of `widget`, or null.
    static Overlay* topmost(const QWidget* widget);

protected:
    Overlay();
    ~Overlay() override;

    // Where a panel of this size goes.
    virtual QPoint place(QSize size) const = 0;
    virtual void clickedOutside() { }
    // Whether its buttons have letters, by which Alt presses them.
    virtual bool hasLetters() const { return false; }

    QWidget* origin() const { return m_origin; }
    // Where the panel may lie: the window below its menu bar, less a margin.
    QRect room() const;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    static constexpr int margin = 12;

private:
    void layOut();
    void takeFocus();
    QWidget* defaultControl(const QList<QWidget*>& all) const;
    QList<QWidget*> controls() const;
    QList<Button*> letteredButtons() const;
    void assignLetters();
    bool pressByLetter(const QKeyEvent* event);

    View* m_panel;
    QPointer<QWidget> m_origin;
    QPointer<QWidget> m_focusBefore;
    Action m_dismissed;
    bool m_open = false;
};

// A small panel beside the widget that it is opened from. A click elsewhere dismisses it.
class Popover : public Overlay {
public:
    enum class Edge { below, trailing };

    explicit Popover(Edge edge = Edge::below)
        : m_edge(edge)
    {
    }

protected:
    QPoint place(QSize size) const override;
    void clickedOutside() override { dismiss(); }

private:
    Edge m_edge;
};

// Shows the overlay that `build` makes of the value while there is one; another value replaces it. When the user
// closes it, `closed` runs and must take the value away. It opens over the window of `where()` when that is given, else
// of `owner`; one whose window closes under it opens again where `where()` says then.
template <class Read, class Build>
void presentFor(QWidget* owner, Read read, Build build, Action closed, std::function<QWidget*()> where = {})
{
    using Shown = std::decay_t<std::invoke_result_t<Read&>>;
    const auto follow = [=] {
        // Counts the closings, so that a value which comes straight back is shown again.
        const Live<int> closings;
        // Held as an object, which it still is while its widget's destructor tells of its end.
        auto current = std::make_shared<QPointer<QObject>>();
        onChange(
            owner, [=] { return std::pair<Shown, int>(read(), *closings); },
            [=](const auto& now) {
                if (auto* old = static_cast<Overlay*>(std::exchange(*current, nullptr).data())) {
                    old->onDismiss({});
                    old->dismiss();
                }
                if (!now.first)
                    return;
                Overlay& overlay = build(*now.first);
                *current = &overlay;
                overlay.onDismiss([=] {
                    closed();
                    closings.set(*closings + 1);
                });
                QWidget* host = where ? where() : owner;
                if (host->window() != owner->window()) {
                    // A widget tells of its end before its guards are cleared.
                    QObject::connect(&overlay, &QObject::destroyed, owner,
                                     [=, shown = static_cast<QObject*>(&overlay)] {
                                         if (current->data() != shown)
                                             return;
                                         *current = nullptr;
                                         closings.set(*closings + 1);
                                     });
                }
                overlay.open(host);
            },
            Initially::call);
    };
    // Later, when `owner` lies in its window.
    QMetaObject::invokeMethod(owner, follow, Qt::QueuedConnection);
}

// Shows the overlay that `build` makes while the flag is set, and clears the flag when the user closes it.
void presentWhile(QWidget* owner, const Binding<bool>& shown, std::function<Overlay&()> build);

} // namespace lumvane
