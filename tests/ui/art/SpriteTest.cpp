/*
 * Checks the moving and the still pixel art widgets: which picture they show at which time, how
 * far they draw beyond their own box, and when the shared SpriteClock runs. The clock is one for
 * the whole process, and so are the reduced motion and dark settings of Theme, so a test that
 * turns reduced motion on turns it off again. Motion is checked on what the screen really shows,
 * and poses by plain functions of time.
 */
#include "support/Test.h"
#include "support/ui/Screen.h"
#include "ui/art/CoordinatorJuggling.h"
#include "ui/art/KinnSprite.h"
#include "ui/art/PixelGlyph.h"
#include "ui/art/PixelIcon.h"
#include "ui/art/SpriteView.h"
#include "ui/kit/Button.h"
#include "ui/kit/Progress.h"
#include "ui/kit/SpriteClock.h"
#include "ui/kit/Theme.h"

#include <QAccessible>
#include <QScreen>

namespace lumvane::test {
namespace {

bool clockStops()
{
    return waitUntil([] { return !SpriteClock::isRunning(); });
}

bool clockStarts()
{
    return waitUntil(SpriteClock::isRunning);
}

/// Whether the clock keeps running by itself: a walk's pictures keep changing on the screen.
bool keepsMoving(QWidget& window)
{
    // Start and first repaint could account for two pictures, so the third is what proves a
    // running clock. The screen is grabbed because QWidget::grab would paint the widget anew by
    // itself.
    QSet<QByteArray> pictures;
    return waitUntil([&] {
        const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
        pictures << QByteArray(reinterpret_cast<const char*>(shot.constBits()), shot.sizeInBytes());
        return pictures.size() >= 3;
    });
}

TEST(KinnSprite, PosesByMotionAndTime)
{
    // Each frame's only row is its side and number, so a failed check names the frame that was
    // taken.
    const auto frames = [](const QString& side) { return QList<Sprite>{{side + "0"}, {side + "1"}, {side + "2"}}; };
    KinnArt::Kinn kinn{"", {}, frames("down"), frames("left"), frames("right"), {"blink"}};
    using enum KinnMotion;
    // A stroll goes from -1 to 1 in 2.5 seconds, or 0.8 a second, which puts it at 0 after 1.25.
    // It rests facing down until 4, so at 4.25 it is on its way back at 0.8, and at 6.5 it has
    // arrived at -1.
    const std::tuple<KinnMotion, double, const char*, double, double> cases[]{
        {stand, 4.4, "blink", 0, 0},    {stand, 4.6, "down0", 0, 0},  {stroll, 0, "right1", -1, 0},
        {stroll, 1.25, "right0", 0, 0}, {stroll, 2.5, "down0", 1, 0}, {stroll, 4.25, "left2", 0.8, 0},
        {stroll, 6.5, "down0", -1, 0},  {busy, 0.1, "down1", 0, -1},  {busy, 0.2, "down0", 0, 0},
        {busy, 0.4, "down2", 0, -1},    {hop, 1, "down0", 0, -3},     {hop, 1.3, "down0", 0, 0},
        {still, 0.1, "down0", 0, 0},
    };
    for (const auto& [motion, time, rows, dx, dy] : cases) {
        SCOPED_TRACE(time);
        // Time and phase are added up: the phase of 2 makes up for the 2 taken off the time.
        const auto pose = KinnSprite::pose(kinn, motion, time - 2, 2);
        EXPECT_EQ(pose.rows, Sprite{rows});
        EXPECT_NEAR(pose.dx, dx, 1e-9);
        EXPECT_EQ(pose.dy, dy);
    }

    kinn.down.resize(1);
    kinn.right.clear();
    // At 0.4 the third frame is due, but with a single frame left the first one stands in. A side
    // without frames gives no rows.
    EXPECT_EQ(KinnSprite::pose(kinn, busy, 0.4, 0).rows, Sprite{"down0"});
    EXPECT_EQ(KinnSprite::pose(kinn, stroll, 0, 0).rows, Sprite{});
}

TEST(KinnSprite, HopsOutOfItsFrameAndLeavesNoTrace)
{
    QWidget window;
    window.resize(100, 100);
    const Live motion(KinnMotion::hop);
    auto* sprite = new KinnSprite("a", "claude", 2, motion);
    sprite->setParent(&window);
    sprite->move(30, 30);
    window.show();
    ASSERT_TRUE(clockStarts());
    EXPECT_EQ(sprite->size(), QSize(38, 48));

    // The strip of 30 points ends where the sprite's box begins, so anything but one even colour
    // in it was drawn outside the box. Once the sprite is still, the strip must be even again,
    // which fails if the window repaints only the box.
    const auto isClearAbove = [&] {
        const QImage above = window.screen()->grabWindow(window.winId(), 0, 0, 100, 30).toImage();
        QImage clear = above;
        clear.fill(above.pixelColor(0, 0));
        return above == clear;
    };
    ASSERT_TRUE(waitUntil([&] { return !isClearAbove(); }));
    motion.set(KinnMotion::still);
    EXPECT_TRUE(waitUntil(isClearAbove));
}

TEST(SpriteClock, RunsOnlyWhileSomethingMovesInSight)
{
    QWidget window;
    window.resize(100, 100);
    const Live motion(KinnMotion::busy);
    auto* sprite = new KinnSprite("a", "claude", 2, motion);
    sprite->setParent(&window);
    window.show();
    EXPECT_TRUE(keepsMoving(window));

    // Each pair is a way to pause and its undoing, so each round starts from a running clock.
    // Moving the sprite to 500 puts it outside the window of 100 while Qt still counts it as
    // visible.
    const std::pair<std::function<void()>, std::function<void()>> pauses[]{
        {[&] { motion.set(KinnMotion::still); }, [&] { motion.set(KinnMotion::busy); }},
        {[] { Theme::setReducesMotion(true); }, [] { Theme::setReducesMotion(false); }},
        {[&] { sprite->hide(); }, [&] { sprite->show(); }},
        {[&] { sprite->move(0, 500); }, [&] { sprite->move(0, 0); }},
        {[&] { window.hide(); }, [&] { window.show(); }},
    };
    for (const auto& [pause, resume] : pauses) {
        pause();
        settle();
        EXPECT_TRUE(clockStops());
        resume();
        EXPECT_TRUE(clockStarts());
    }
    // Deleting the sprite takes it out of its parent, so the window doesn't delete it again.
    delete sprite;
    EXPECT_TRUE(clockStops());
}

TEST(CoordinatorJuggling, ThrowsEachBallThereAndBack)
{
    const auto at = [](int ball, double time) { return CoordinatorJuggling::ballOffset(ball, 3, time).toPoint(); };
    // A throw takes 0.9 seconds from x -34 to 34 and peaks halfway at y -112. The balls follow 0.6
    // seconds apart: at time 0, ball 1 is two thirds of the way there and ball 2 one third of the
    // way back, so both are at x 11.
    EXPECT_EQ(at(0, 0), QPoint(-34, -24));
    EXPECT_EQ(at(1, 0), QPoint(11, -100));
    EXPECT_EQ(at(2, 0), QPoint(11, -100));
    EXPECT_EQ(at(0, 0.45), QPoint(0, -112));
    EXPECT_EQ(at(0, 0.9), QPoint(34, -24));
}

TEST(CoordinatorJuggling, RestsWhileMotionIsReduced)
{
    CoordinatorJuggling juggler;
    juggler.show();
    EXPECT_TRUE(keepsMoving(juggler));
    Theme::setReducesMotion(true);
    EXPECT_TRUE(clockStops());
    Theme::setReducesMotion(false);
    EXPECT_TRUE(clockStarts());
}

TEST(PixelGlyph, TakesItsBoxOfSixteenPointsAndDrawsALargerGlyphBeyondIt)
{
    Theme::setDark(false);
    QWidget holder;
    holder.resize(60, 60);
    // Ten cells of 2 points make 20, which is 4 more than the box. Centred on the box at 20, the
    // glyph covers 18 to 37.
    auto* glyph = new PixelGlyph(Sprite(10, QString(10, u'#')), 2);
    glyph->setParent(&holder);
    glyph->move(20, 20);
    EXPECT_EQ(glyph->size(), QSize(16, 16));
    const QImage shot = holder.grab().toImage();
    const QColor ink = Theme::ink.resolved();
    EXPECT_EQ(shot.pixelColor(18, 28), ink);
    EXPECT_EQ(shot.pixelColor(37, 37), ink);
    EXPECT_NE(shot.pixelColor(17, 28), ink);
    saveScreenshots(&holder, "glyph-beyond-box");
}

TEST(PixelArt, DecorationIsHiddenFromAssistiveTechnology)
{
    QWidget holder;
    const std::pair<QWidget*, bool> cases[]{
        {new KinnSprite("a", "claude", 2, KinnMotion::still), true},
        {new PixelGlyph(Sprite{"#"}, 1.5), true},
        {new PixelLoader, true},
        {new SpriteView("seed", "other", 28), false},
        {new Button("Stop"), false},
    };
    for (const auto& [widget, hidden] : cases)
        widget->setParent(&holder);
    // A widget that isn't shown counts as invisible in any case, so the difference can only be
    // seen after this.
    holder.show();
    for (const auto& [widget, hidden] : cases) {
        const QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(widget);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->state().invisible, hidden) << typeid(*widget).name();
    }
}

TEST(PixelIcon, TakesNoRoomForAnUnknownName)
{
    const Live<QString> name("star");
    const PixelIcon icon(name, 1.5);
    // The star is 10 cells wide, and 10 times 1.5 is 15.
    EXPECT_EQ(icon.size(), QSize(15, 15));
    name.set("comet");
    settle();
    EXPECT_EQ(icon.size(), QSize(0, 0));
}

} // namespace
} // namespace lumvane::test
