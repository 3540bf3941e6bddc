#pragma once

#include "base/TaskScope.h"
#include "ui/art/KinnMotion.h"
#include "ui/art/PixelView.h"

namespace lumvane {

// A cloud agent on the map: the site's still picture of it, moved about. Its place stays empty until that arrives.
class RemoteKinn : public PixelView {
public:
    RemoteKinn(const Value<QString>& seed, const Value<QString>& runtime, double scale, const Value<KinnMotion>& motion,
               const Value<QString>& name);

    // How far the picture is from its place at `time`, in points.
    static QPointF offset(KinnMotion motion, double time, double scale);

private:
    void load(const QString& seed, const QString& runtime);
    void paint(QPainter& painter, const QRectF& frame) override;

    QImage m_image;
    double m_scale;
    double m_phase = 0;
    KinnMotion m_motion = KinnMotion::still;
    TaskScope m_scope;
};

} // namespace lumvane
