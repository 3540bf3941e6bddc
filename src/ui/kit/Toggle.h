#pragma once

#include "ui/kit/Modifiers.h"

#include <QCheckBox>

namespace lumvane {

// A check box with its title; without one, give it a name.
class CheckBox : public Widget<CheckBox, QCheckBox> {
public:
    CheckBox(const Value<QString>& title, const Binding<bool>& on);

    // The colour of the title, for a box among quiet controls.
    CheckBox& tint(const Value<Color>& color) { return paintWith(m_tint, color); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // It shows the binding, which may refuse a change.
    void nextCheckState() override { m_on.set(!m_on()); }

private:
    Binding<bool> m_on;
    Color m_tint;
};

// A switch. It shows no title: `name` is for screen readers.
class Toggle : public CheckBox {
public:
    Toggle(const Value<QString>& name, const Binding<bool>& on);

    QSize sizeHint() const override { return {34, 20}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& point) const override { return rect().contains(point); }
};

} // namespace lumvane
