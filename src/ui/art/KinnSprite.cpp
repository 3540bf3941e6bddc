/*
 * Animates one person as a function of time: the pose gives the rows to draw and an offset, and
 * paint turns that into pixels. The name sets a phase, the tool sets the look, and the motion
 * decides which pose is taken. Poses that leave the widget's box need the overflow effect, which
 * is made when first called for and paints through the same code.
 */
#include "ui/art/KinnSprite.h"

#include "ui/art/Overflow.h"
#include "ui/kit/PixelArt.h"
#include "ui/kit/SpriteClock.h"

#include <QtMath>

#include <cmath>

namespace lumvane {
namespace {

constexpr double blinkEvery = 4.3;
constexpr double blinkFor = 0.2;
constexpr double hopEvery = 0.9;
constexpr double hopFor = 0.3;
constexpr double hopHeight = 3;
constexpr double walkFor = 2.5;
constexpr double restFor = 1.5;

// One leg is 2.5 seconds of walking and 1.5 of rest, and every second leg goes left. At 5 seconds
// the person is 1 second into the leftward leg, at -(1 / 2.5 * 2 - 1) = 0.2 of the spread.
KinnSprite::Pose strolling(const KinnArt::Kinn& kinn, double time, int frame)
{
    constexpr double leg = walkFor + restFor;
    const bool rightwards = std::fmod(time, 2 * leg) < leg;
    const double direction = rightwards ? 1 : -1;
    const double walked = std::fmod(time, leg);
    // Rests at the end just reached, which is where the next leg sets out from.
    if (walked >= walkFor)
        return {kinn.down.value(0), direction};
    return {KinnArt::frame(rightwards ? kinn.right : kinn.left, frame), direction * (walked / walkFor * 2 - 1)};
}

} // namespace

KinnSprite::KinnSprite(const Value<QString>& name, const Value<QString>& tool, double scale,
                       const Value<KinnMotion>& motion, double spread)
    : PixelView(KinnArt::size * scale)
    , m_scale(scale)
    , m_spread(spread)
{
    name.follow(this, [this](const QString& now) { m_phase = phase(now); });
    tool.follow(this, [this](const QString& now) {
        m_look = KinnArt::shared() ? KinnArt::shared()->kinn(now) : std::nullopt;
        update();
    });
    // The user's wish for less motion overrides the motion asked for.
    watch(this, [this, motion] { setMotion(Theme::reducesMotion() ? KinnMotion::still : motion()); });
}

void KinnSprite::setMotion(KinnMotion motion)
{
    if (std::exchange(m_motion, motion) == motion)
        return;
    // The other two poses have no offset and stay within the box.
    if (motion != KinnMotion::still && motion != KinnMotion::stand)
        allowOverflow();
    update();
}

KinnSprite& KinnSprite::shadowed()
{
    m_shadowed = true;
    allowOverflow();
    return *this;
}

// Once made, the effect stays: it must also wipe what the last pose left outside.
void KinnSprite::allowOverflow()
{
    if (!graphicsEffect())
        setGraphicsEffect(new Overflow(reach(m_scale, m_spread), [this](QPainter& painter) { paintOn(painter); }));
}

QMargins KinnSprite::reach(double scale, double spread)
{
    // Left, top, right, bottom. The top covers the hop of 3 sprite pixels, 6 at a scale of 2, and
    // with it the single pixel of the busy pose.
    return {qCeil(spread), qCeil(hopHeight * scale), qCeil(spread), PixelArt::shadowDrop};
}

double KinnSprite::hop(double time)
{
    // Up at full height for the first third of each 0.9 seconds, with no arc between.
    return std::fmod(time, hopEvery) < hopFor ? -hopHeight : 0;
}

double KinnSprite::phase(const QString& name)
{
    // Between 0 and 9.99 seconds, the same for a name on every run: a hash of 12345 gives 3.45. It
    // keeps people with different names from moving in step.
    return KinnArt::hash(name) % 1000 / 100.0;
}

KinnSprite::Pose KinnSprite::pose(const KinnArt::Kinn& kinn, KinnMotion motion, double time, double phase)
{
    time += phase;
    const int frame = KinnArt::walkFrame(time, SpriteClock::beat);
    const Sprite standing = kinn.down.value(0);
    switch (motion) {
    case KinnMotion::stand:
        return {std::fmod(time, blinkEvery) < blinkFor ? kinn.blink : standing};
    case KinnMotion::stroll:
        return strolling(kinn, time, frame);
    case KinnMotion::busy:
        // Lifts the person by one pixel on both steps and sets it down when standing.
        return {KinnArt::frame(kinn.down, frame), 0, frame == 0 ? 0.0 : -1.0};
    case KinnMotion::hop:
        return {standing, 0, hop(time)};
    case KinnMotion::still:
        break;
    }
    return {standing};
}

void KinnSprite::paint(QPainter& painter, const QRectF& frame)
{
    if (!m_look)
        return paintPerson(painter, {}, frame);
    const double time = m_motion == KinnMotion::still ? 0 : SpriteClock::frame(this);
    const Pose now = pose(m_look->kinn, m_motion, time, m_phase);
    const QImage image = m_look->image(now.rows);
    // The two offsets have different units: dx is a share of the spread, dy counts sprite pixels
    // and needs the scale.
    const QRectF place = frame.translated(now.dx * m_spread, now.dy * m_scale);
    // The shadow goes first, so that the person covers it.
    if (m_shadowed)
        PixelArt::paintShadow(painter, image, place);
    PixelArt::paint(painter, image, place);
}

} // namespace lumvane
