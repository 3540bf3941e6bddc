#pragma once

#include "ui/kit/Stack.h"

#include <QAbstractButton>

namespace lumvane {

// Any content as a button: a row that lights up under the pointer and can be shown as selected. Its first text is
// its accessible name.
class Clickable : public Widget<Clickable, QAbstractButton> {
public:
    // For a subclass, which gives it content with `attachTo`.
    explicit Clickable(Action action = {});
    Clickable(const Child& content, Action action);

    Clickable& selected(const Value<bool>& selected);
    // No highlight under the pointer, nor when selected: the content shows both.
    Clickable& flat();
    // The fill under the pointer, or none; the selection keeps its own.
    Clickable& hoverFill(std::optional<Color> fill);
    // A row of a list, as in the sidebar: when selected, a mark at its leading edge tells it from its background and
    // from a row under the pointer at a glance.
    Clickable& listRow();
    // Observable: for controls that show only under the pointer.
    Live<bool> hovering() const { return m_hovering; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void nextCheckState() override { }

    // Whether a press shows the selected fill for a moment; otherwise it looks as under the pointer.
    bool m_pressLights = true;

private:
    Live<bool> m_hovering;
    bool m_highlights = true;
    bool m_marksSelection = false;
    std::optional<Color> m_hoverFill = Theme::hover;
};

// A row of a card: its label at the leading edge of the card's whole width.
class PageCardRow : public Clickable {
public:
    PageCardRow(const Value<bool>& isSelected, const Child& label, Action action);
};

} // namespace lumvane
