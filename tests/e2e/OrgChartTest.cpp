#include "e2e/RealWindow.h"

#include "core/cloud/CloudStore.h"
#include "support/PrivateBus.h"
#include "support/StandInBackend.h"
#include "support/app/SampleWorld.h"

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
    ASSERT_TRUE(window.comesToShow("This Mac"));
    window.saveScreenshots("org");
    window.resize(900, 700);
    window.saveScreenshots("org-narrow");

    window.click("1 project");
    await(window.model().cloud().signIn(StandInBackend::email, StandInBackend::password));
    ASSERT_TRUE(window.comesToShow("Ada (you)"));
    QWidget* lane = window.get("Engineering");

    // On the screen itself, where a wire that was not repainted would stay behind.
    const auto wiredAt = [&](QPoint point) {
        const QImage shot = window.window()->screen()->grabWindow(window.window()->winId()).toImage();
        return shot.pixel(point) != shot.pixel(point + QPoint(3, 0));
    };
    const auto aboveLane = [&] { return lane->mapTo(window.window(), QPoint((lane->width() + 1) / 2, -10)); };
    window.resize(1280, 900);
    ASSERT_TRUE(waitUntil([&] { return wiredAt(aboveLane()); }));
    const QPoint before = aboveLane();

    window.resize(1500, 900);
    ASSERT_TRUE(waitUntil([&] { return aboveLane() != before && wiredAt(aboveLane()); }));
    EXPECT_FALSE(wiredAt(before));
    window.saveScreenshots("org-workspace");
    await(window.model().cloud().signOut());
}

} // namespace
} // namespace lumvane::test
