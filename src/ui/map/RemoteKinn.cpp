/*
 * Shows a fetched still picture and moves it by an offset worked out from the clock. The
 * constructor ties motion, phase and picture to their live values; load() replaces the picture,
 * and paint() places it anew for each frame.
 */
#include "ui/map/RemoteKinn.h"

#include "app/cloud/SpriteStore.h"
#include "ui/art/KinnSprite.h"
#include "ui/art/Overflow.h"
#include "ui/kit/PixelArt.h"
#include "ui/kit/SpriteClock.h"

#include <cmath>

namespace lumvane {
namespace {

constexpr int requestedSize = 192;
constexpr double spread = 12;

} // namespace

RemoteKinn::RemoteKinn(const Value<QString>& seed, const Value<QString>& runtime, double scale,
                       const Value<KinnMotion>& motion, const Value<QString>& name)
    : PixelView(KinnArt::size * scale)
    , m_scale(scale)
{
    // A stroll leaves the view's own frame, so the effect paints with a reach that takes in the
    // same `spread` that offset() uses.
    setGraphicsEffect(new Overflow(KinnSprite::reach(scale, spread), [this](QPainter& painter) { paintOn(painter); }));
    paintWith(m_motion, {[motion] { return Theme::reducesMotion() ? KinnMotion::still : motion(); }});
    name.follow(this, [this](const QString& now) { m_phase = KinnSprite::phase(now); });
    onChange(
        this, [=] { return std::pair(seed(), runtime()); }, [this](const auto& now) { load(now.first, now.second); },
        Initially::call);
}

void RemoteKinn::load(const QString& seed, const QString& runtime)
{
    // Drops a request still under way, so that a late answer for a former seed can't replace the
    // newer picture. The former picture stays until then.
    m_scope.restart();
    m_scope.run(SpriteStore::image(seed, runtime, requestedSize, m_scope.token()), [this](const QImage& image) {
        m_image = image;
        update();
    });
}

QPointF RemoteKinn::offset(KinnMotion motion, double time, double scale)
{
    // The swing is 12 to either side, and one round takes 2π / 0.8, about 7.9 seconds.
    if (motion == KinnMotion::stroll)
        return {std::sin(0.8 * time) * spread, 0};
    // Up by one `scale` on even beats and back on odd ones.
    if (motion == KinnMotion::busy)
        return {0, static_cast<qint64>(time / SpriteClock::beat) % 2 == 0 ? -scale : 0};
    return {0, motion == KinnMotion::hop ? KinnSprite::hop(time) * scale : 0};
}

void RemoteKinn::paint(QPainter& painter, const QRectF& frame)
{
    if (m_image.isNull())
        return;
    const bool moves = m_motion != KinnMotion::stand && m_motion != KinnMotion::still;
    QRectF place({}, QSizeF(m_image.size()).scaled(frame.size(), Qt::KeepAspectRatio));
    place.moveCenter(frame.center() + offset(m_motion, moves ? SpriteClock::frame(this) + m_phase : 0, m_scale));
    PixelArt::paintShadow(painter, m_image, place);
    PixelArt::paint(painter, m_image, place);
}

} // namespace lumvane
