#pragma once

#include <QGraphicsEffect>

#include <functional>

namespace lumvane {

// Paints a widget up to `reach` beyond its rectangle: a widget is clipped to that, but its effect is not.
class Overflow : public QGraphicsEffect {
public:
    Overflow(QMargins reach, std::function<void(QPainter&)> paint)
        : m_reach(reach)
        , m_paint(std::move(paint))
    {
    }

    QRectF boundingRectFor(const QRectF& rect) const override { return rect + m_reach; }

private:
    void draw(QPainter* painter) override { m_paint(*painter); }

    QMargins m_reach;
    std::function<void(QPainter&)> m_paint;
};

} // namespace lumvane
