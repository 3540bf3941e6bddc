/*
 * Holds a decoded picture only while the widget that shows it is near sight. Nearness calls
 * follow(), which either asks the shared cache for the picture or lets go of it, and `m_changed`
 * tells the widget.
 */
#include "ui/visuals/NearPicture.h"

#include "app/pages/FilePreview.h"
#include "app/pages/PictureCache.h"
#include "ui/kit/Nearness.h"

namespace lumvane {
namespace {

constexpr Nearness::Reach reach{.near = 1500, .far = 4000};

} // namespace

NearPicture::NearPicture(QWidget* shower, const QString& shown, QSize box, const std::optional<QDateTime>& modified,
                         std::function<void()> changed)
    : QObject(shower)
    , m_shown(shown)
    , m_box(box)
    , m_key(PictureCache::keyOf(shown, box, modified))
    , m_changed(std::move(changed))
    , m_nearness(new Nearness(shower, reach, [this] { follow(); }))
{
    m_nearness->setParent(this);
}

void NearPicture::follow()
{
    if (!m_nearness->isNear()) {
        // `m_asking` outlives the answer, so that a picture already fetched or refused isn't asked
        // for again while near. Deleting it here lets the next approach ask afresh.
        delete std::exchange(m_asking, nullptr);
        m_refused = false;
        // A widget that held no picture has nothing to redraw, so it isn't told.
        if (!std::exchange(m_picture, {}).isNull())
            m_changed();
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
        m_refused = picture.isNull();
        m_changed();
    });
}

} // namespace lumvane
