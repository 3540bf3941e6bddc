/*
 * Paints a walking figure with balls flying over it, all placed from one point, the middle of the
 * bottom edge. The constructor looks up the art, and each paint works out the whole picture from
 * the time alone, so no position is carried from one frame to the next.
 */
#include "ui/art/CoordinatorJuggling.h"

#include "base/Watch.h"
#include "ui/art/TownArt.h"
#include "ui/kit/PixelArt.h"
#include "ui/kit/SpriteClock.h"
#include "ui/kit/Theme.h"

#include <cmath>
#include <numbers>

namespace lumvane {

namespace {

constexpr QSizeF stage{140, 160};
constexpr double stepSeconds = 0.18;
constexpr double roundSeconds = 1.8;
constexpr double ballScale = 1.5;
constexpr double reach = 34;
constexpr double handHeight = 24;
constexpr double throwHeight = 88;

QRectF standingOn(QPointF foot, QSizeF size)
{
    return {foot - QPointF(size.width() / 2, size.height()), size};
}

} // namespace

CoordinatorJuggling::CoordinatorJuggling(double scale, const QStringList& balls)
    : m_scale(scale)
{
    const auto& art = KinnArt::shared();
    // Without art the look stays empty, and paint then draws nothing.
    if (!art || !art->coordinator)
        return;
    m_look = art->look(*art->coordinator, "coordinator");
    for (const QString& name : balls)
        m_balls << TownArt::image(TownArt::icon(name));
    setFrame(stage);
    setAccessibleName("The Coordinator");
    // At rest the picture takes no frames from the clock, so the switch itself has to ask for a
    // repaint.
    onChange(this, Theme::reducesMotion, [this](bool) { update(); });
}

QPointF CoordinatorJuggling::ballOffset(qsizetype index, qsizetype count, double time)
{
    // The place in the round, from 0 to 1, with the balls spread evenly over it. The first half
    // flies left to right, the second back. Ball 1 of 3 at time 0 is at 0.33, two thirds through
    // its flight: 11 to the right and 76 + 24 = 100 up. The count must not be zero.
    const double round = std::fmod(static_cast<double>(index) / static_cast<double>(count) + time / roundSeconds, 1);
    const double flown = std::fmod(2 * round, 1);
    const double direction = round < 0.5 ? 1 : -1;
    return {direction * reach * (2 * flown - 1), -throwHeight * std::sin(std::numbers::pi * flown) - handHeight};
}

void CoordinatorJuggling::paint(QPainter& painter, const QRectF& frame)
{
    if (!m_look)
        return;
    const double time = Theme::reducesMotion() ? 0 : SpriteClock::frame(this, SpriteClock::smooth);
    const QPointF foot(frame.center().x(), frame.bottom());
    const Sprite rows = KinnArt::frame(m_look->kinn.down, KinnArt::walkFrame(time, stepSeconds));
    PixelArt::paint(painter, m_look->image(rows), standingOn(foot, KinnArt::size * m_scale));
    for (qsizetype i = 0; i < m_balls.size(); ++i) {
        const QSizeF size = QSizeF(m_balls[i].size()) * ballScale;
        PixelArt::paint(painter, m_balls[i], standingOn(foot + ballOffset(i, m_balls.size(), time), size));
    }
}

} // namespace lumvane
