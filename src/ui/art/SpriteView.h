#pragma once

#include "base/TaskScope.h"
#include "ui/art/PixelView.h"

namespace lumvane {

// The sprite of an agent or user of the hosted workspace, which the site draws. Until it has arrived, and when it
// cannot, a plain square holds its place.
class SpriteView : public PixelView {
public:
    SpriteView(const Value<QString>& seed, const Value<QString>& runtime, double size);

private:
    void setSprite(const QString& seed, const QString& runtime);
    void load();
    void showEvent(QShowEvent* event) override;
    void paint(QPainter& painter, const QRectF& frame) override;

    QString m_seed;
    QString m_runtime;
    QImage m_image;
    TaskScope m_scope;
};

} // namespace lumvane
