/*
 * Rebuilds the standing picture each time the followed look key changes; when the key gives no
 * look, the null picture is painted as a plain rectangle.
 */
#include "ui/art/LocalKinn.h"

#include "ui/art/LocalLook.h"

namespace lumvane {

LocalKinn::LocalKinn(const Value<QString>& id, double scale)
    : PixelView(KinnArt::size * scale)
{
    id.follow(this, [this](const QString& now) {
        const auto look = LocalLook::kinn(now);
        m_image = look ? look->standing() : QImage();
        update();
    });
}

void LocalKinn::paint(QPainter& painter, const QRectF& frame)
{
    paintPerson(painter, m_image, frame);
}

} // namespace lumvane
