#pragma once

#include "ui/kit/Modifiers.h"

// The ways to show that work is going on. They move only while they are in sight.
namespace lumvane {

// Four squares, lit in turn.
class PixelLoader : public Widget<PixelLoader> {
public:
    explicit PixelLoader(const Value<Color>& color = Theme::gold, int side = 4);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color m_color;
    int m_side;
};

// The turning wheel: 16 points where a control is small, 24 where it stands alone.
class Spinner : public Widget<Spinner> {
public:
    explicit Spinner(int side = 16);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_side;
};

// A bar across the available width, filled to a fraction from 0 to 1.
class ProgressBar : public Widget<ProgressBar> {
public:
    explicit ProgressBar(const Value<double>& fraction, const Value<Color>& color = Theme::accent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction = 0;
    Color m_color;
};

} // namespace lumvane
