#include "ui/visuals/Thumbnail.h"

#include "app/FilePreview.h"

namespace lumvane {
namespace {

constexpr double radius = Corner::card;

} // namespace

Thumbnail::Thumbnail(const QString& shown, QSize box)
{
    fixedSize(box.width(), box.height());
    fillColor(Theme::panel, radius);
    m_scope.run(FilePreview::thumbnail(shown, box, m_scope.token()), [this](const QImage& picture) {
        m_picture = picture;
        update();
    });
}

void Thumbnail::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
    if (m_picture.isNull())
        return;
    const double scale = devicePixelRatio();
    const QSize pixels = m_picture.size().scaled(size() * scale, Qt::KeepAspectRatio);
    if (m_fitted.size() != pixels)
        m_fitted = QPixmap::fromImage(m_picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    // A clip would leave the corners jagged; a brush is drawn with smooth edges.
    QRect target({}, pixels);
    target.moveCenter(QRect({}, size() * scale).center());
    QPainterPath box;
    box.addRoundedRect(QRect({}, size() * scale), radius * scale, radius * scale);
    QPainterPath picture;
    picture.addRect(target);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(1 / scale, 1 / scale);
    painter.setBrushOrigin(target.topLeft());
    painter.fillPath(box & picture, m_fitted);
}

} // namespace lumvane
