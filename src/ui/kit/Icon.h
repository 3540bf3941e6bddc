#pragma once

#include "ui/kit/HeaderIcon.h"
#include "ui/kit/Modifiers.h"
#include "ui/kit/Symbol.h"

namespace lumvane {

// A picture in one colour: a symbol, a header glyph, or rows of pixels.
class Icon {
public:
    Icon() = default;
    Icon(Symbol symbol, int side = 14);
    Icon(HeaderIcon icon);
    Icon(const Sprite& rows, double pixel);

    bool isNull() const { return !m_paint; }
    QSize size() const { return m_size; }
    // Centred in `rect`.
    void paint(QPainter& painter, const QRect& rect, const QColor& color) const;

private:
    QSize m_size{0, 0};
    std::function<void(QPainter&, const QRectF&, const QColor&)> m_paint;
};

// Shows an Icon.
class IconView : public Widget<IconView> {
public:
    explicit IconView(const Value<Icon>& icon, const Value<Color>& color = Theme::muted);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    Color m_color;
};

} // namespace lumvane
