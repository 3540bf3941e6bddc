#include "ui/visuals/Thumbnail.h"

#include "app/FilePreview.h"
#include "app/PictureCache.h"
#include "ui/kit/Sight.h"

namespace lumvane {
namespace {

constexpr double radius = 12;
constexpr Sight::Reach reach{.near = 1500, .far = 4000};

} // namespace

Thumbnail::Thumbnail(const QString& shown, QSize box, const std::optional<QDateTime>& modified)
    : m_shown(shown)
    , m_box(box)
    , m_key(PictureCache::keyOf(shown, box, modified))
    , m_sight(new Sight(this, reach, [this] { follow(); }))
{
    fixedSize(box.width(), box.height());
    fillColor(Theme::panel, radius);
}

void Thumbnail::follow()
{
    if (!m_sight->isNear()) {
        delete std::exchange(m_asking, nullptr);
        m_picture = {};
        m_fitted = {};
        return;
    }
    if (m_asking)
        return;
    m_asking = new QObject(this);
    const auto decode = [shown = m_shown, box = m_box](CancelToken token) {
        return FilePreview::thumbnail(shown, box, std::move(token));
    };
    PictureCache::shared().get(m_key, decode, m_asking, [this](const QImage& picture) {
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
