#include "ui/art/KinnTile.h"

#include "ui/kit/PixelArt.h"

namespace lumvane {

KinnTile::KinnTile(const Value<QString>& tool, double size, const std::optional<KinnArt>& art)
    : PixelView({size, size})
{
    tool.follow(this, [this, &art](const QString& now) {
        const auto look = art ? art->kinn(now) : std::nullopt;
        m_image = look ? std::optional(look->standing()) : std::nullopt;
        update();
    });
}

void KinnTile::paint(QPainter& painter, const QRectF& frame)
{
    painter.fillRect(frame, Theme::raised.resolved());
    painter.setClipRect(frame, Qt::IntersectClip);
    const QRectF person({}, KinnArt::size * (frame.width() / KinnArt::size.width()));
    // Only a missing person holds their place: one whose picture can't be made leaves the tile empty.
    if (m_image)
        PixelArt::paint(painter, *m_image, person);
    else
        paintPerson(painter, {}, person);
}

} // namespace lumvane
