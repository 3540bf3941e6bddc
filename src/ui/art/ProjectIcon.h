#pragma once

#include "ui/art/PixelView.h"

namespace lumvane {

// The house of a project's folder, always the same one, standing on the bottom edge.
class ProjectIcon : public PixelView {
public:
    ProjectIcon(const Value<QString>& path, double scale);

private:
    void paint(QPainter& painter, const QRectF& frame) override;

    QImage m_image;
    double m_scale;
};

} // namespace lumvane
