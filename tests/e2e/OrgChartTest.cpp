/*
 * Drives the org chart in a real window and judges it by what is on show. One test signs in,
 * resizes the window and reads pixels to see whether a wire moved along with its lane. The other
 * adds a machine over a loopback SSH server and starts a session there. Layout, painting and
 * connections finish in their own time, so steps wait for a state before the next one relies on
 * it.
 */
#include "e2e/RealWindow.h"

#include "core/cloud/CloudStore.h"
#include "support/LoopbackSshd.h"
#include "support/PrivateBus.h"
#include "support/StandInBackend.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/org/OrgChartView.h"

#include <QScreen>

namespace lumvane::test {
namespace {

TEST(OrgChart, ItsWiresFollowAResize)
{
    PrivateBus bus;
    bus.startKeyring();
    const StandInBackend backend;
    backend.use();
    RealWindow window;
    const SampleWorld world(window.model());
    window.resize(1280, 900);
    window.press(Command::orgChart);
    ASSERT_TRUE(window.comesToShow("This computer"));
    window.saveScreenshots("org");
    window.resize(900, 700);
    window.saveScreenshots("org-narrow");

    window.click("1 project");
    await(window.model().cloud().signIn(StandInBackend::email, StandInBackend::password));
    ASSERT_TRUE(window.comesToShow("Ada (you)"));
    QWidget* lane = window.get("Engineering");

    // On the screen itself, where a wire that was not repainted would stay behind. The shot has the screen's pixels.
    const auto wiredAt = [&](QPoint point) {
        const QImage shot = window.window()->screen()->grabWindow(window.window()->winId()).toImage();
        const double ratio = shot.devicePixelRatio();
        return shot.pixel((QPointF(point) * ratio).toPoint())
            != shot.pixel((QPointF(point + QPoint(3, 0)) * ratio).toPoint());
    };
    // Worked out anew at each call, because a resize moves the lane.
    const auto aboveLane = [&] { return lane->mapTo(window.window(), QPoint((lane->width() + 1) / 2, -10)); };
    window.resize(1280, 900);
    ASSERT_TRUE(waitUntil([&] { return wiredAt(aboveLane()); }));
    const QPoint before = aboveLane();

    window.resize(1500, 900);
    // Without the first condition, the old layout, still wired, would pass at once.
    ASSERT_TRUE(waitUntil([&] { return aboveLane() != before && wiredAt(aboveLane()); }));
    EXPECT_FALSE(wiredAt(before));
    window.saveScreenshots("org-workspace");
    await(window.model().cloud().signOut());
}

TEST(OrgChart, AnotherMachineHasASectionOfItsOwn)
{
    const LoopbackSshd sshd;
    qputenv("PATH", QByteArray(sshd.binFolder().c_str()) + ':' + qgetenv("PATH"));
    RealWindow window;
    RuntimeStore& runtime = window.model().runtime();
    window.press(Command::orgChart);
    ASSERT_TRUE(window.comesToShow("This computer"));
    QWidget* page = Widgets::descendants<OrgChartView>(window.window()).first();
    // Looks in the chart alone, so the same text elsewhere in the window doesn't count.
    const auto comesToShow = [&](const QString& text) {
        return waitUntil([&] { return visibleTexts(page).contains(text); });
    };

    await(runtime.addMachine(LoopbackSshd::target));
    ASSERT_TRUE(comesToShow("No sessions on this machine."));
    ASSERT_TRUE(waitUntil([&] { return runtime.machines().first().connected(); }));
    await(runtime.start({.name = "deploy", .machine = "faraway"}));
    EXPECT_TRUE(comesToShow("deploy"));
    EXPECT_TRUE(comesToShow("Open a folder to start working in it."));
    window.saveScreenshots("org-machine");
}

} // namespace
} // namespace lumvane::test
