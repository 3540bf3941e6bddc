#include "ui/art/KinnTile.h"

#include "ui/art/KinnArt.h"

namespace lumvane {

KinnTile::KinnTile(const Value<QString>& tool, double size)
    : PixelView({size, size})
{
    tool.follow(this, [this](const QString& now) {
        const auto look = KinnArt::shared() ? KinnArt::shared()->kinn(now) : std::nullopt;
        m_image = look ? look->standing() : QImage();
        update();
    });
}

void KinnTile::paint(QPainter& painter, const QRectF& frame)
{
    painter.fillRect(frame, Theme::raised.resolved());
    painter.setClipRect(frame, Qt::IntersectClip);
    paintPerson(painter, m_image, QRectF({}, KinnArt::size * (frame.width() / KinnArt::size.width())));
}

} // namespace lumvane
