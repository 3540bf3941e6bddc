/*
 * Paints a picture, fitted whole and centred, into a rounded box. `NearPicture` supplies the image
 * and calls back; the callback drops the scaled copy and asks for a repaint, and that paint scales
 * afresh.
 */
#include "ui/visuals/Thumbnail.h"

#include "ui/visuals/NearPicture.h"

namespace lumvane {
namespace {

constexpr double radius = Corner::card;

} // namespace

Thumbnail::Thumbnail(const QString& shown, QSize box, const std::optional<QDateTime>& modified)
    : m_picture(new NearPicture(this, shown, box, modified, [this] {
        // Needed even if the box stays the same: another image may fit to the same size, and the
        // paint compares sizes only.
        m_fitted = {};
        update();
    }))
{
    fixedSize(box.width(), box.height());
    fillColor(Theme::panel, radius);
}

void Thumbnail::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
    const QImage& picture = m_picture->image();
    if (picture.isNull())
        return;
    const double scale = devicePixelRatio();
    // Counted in device pixels: a 100 by 80 box at scale 2 fits a square picture to 160 by 160.
    const QSize pixels = picture.size().scaled(size() * scale, Qt::KeepAspectRatio);
    if (m_fitted.size() != pixels)
        m_fitted = QPixmap::fromImage(picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    // A clip would leave the corners jagged; a brush is drawn with smooth edges.
    QRect target({}, pixels);
    target.moveCenter(QRect({}, size() * scale).center());
    QPainterPath box;
    box.addRoundedRect(QRect({}, size() * scale), radius * scale, radius * scale);
    QPainterPath drawn;
    drawn.addRect(target);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(1 / scale, 1 / scale);
    // A brush repeats from its origin, so it has to start at the picture's corner.
    painter.setBrushOrigin(target.topLeft());
    painter.fillPath(box & drawn, m_fitted);
}

} // namespace lumvane
