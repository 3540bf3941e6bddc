#pragma once

#include "ui/art/KinnArt.h"
#include "ui/art/PixelView.h"

namespace lumvane {

// The Coordinator, juggling icons of the town. The picture stands still while the user asks for less motion.
class CoordinatorJuggling : public PixelView {
public:
    explicit CoordinatorJuggling(double scale = 3, const QStringList& balls = {"star", "heart", "bolt"});

    // Where the foot of a ball is at `time`, from the middle of the bottom edge.
    static QPointF ballOffset(qsizetype index, qsizetype count, double time);

private:
    void paint(QPainter& painter, const QRectF& frame) override;

    std::optional<KinnArt::Look> m_look;
    QList<QImage> m_balls;
    double m_scale;
};

} // namespace lumvane
