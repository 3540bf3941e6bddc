/*
 * Builds the image of a path's home when the path changes, and paints it at the foot of a frame
 * with room for the largest home.
 */
#include "ui/art/ProjectIcon.h"

#include "ui/art/TownArt.h"
#include "ui/kit/PixelArt.h"

namespace lumvane {

ProjectIcon::ProjectIcon(const Value<QString>& path, double scale)
    : PixelView(QSizeF(TownArt::homeSize) * scale)
    , m_scale(scale)
{
    path.follow(this, [this](const QString& now) {
        m_image = TownArt::image(TownArt::home(now));
        update();
    });
}

void ProjectIcon::paint(QPainter& painter, const QRectF& frame)
{
    // At scale 2 the frame is 68 points high; a home of 20 rows takes 40, so the top 28 are cut
    // away before centring.
    const double headroom = frame.height() - m_image.height() * m_scale;
    PixelArt::paintCentered(painter, m_image, m_scale, frame.adjusted(0, headroom, 0, 0));
}

} // namespace lumvane
