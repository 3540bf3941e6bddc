#include "e2e/RealWindow.h"

#include "app/roles/Navigation.h"
#include "platform/Compositing.h"
#include "support/app/SampleWorld.h"
#include "ui/kit/TipPanel.h"

#include <QProcess>

namespace lumvane::test {
namespace {

// Where a compositing manager draws the desktop a tip casts its shadow; where none does, the corners that would show
// black are cut away. One may start while the application runs.
TEST(Tips, CastTheirShadowOnceTheDesktopComposites)
{
    RealWindow window;
    const SampleWorld world(window.model());
    window.model().navigation().show(Selection::claudeSession(world.outsideWorking));
    TipPanel& panel = TipPanel::shared();
    const auto tipOfRelay = [&] {
        window.hover("Lumvane");
        EXPECT_TRUE(waitUntil([&] { return !panel.isVisible(); }));
        window.hover("Relay");
        return waitUntil([&] { return panel.isVisible(); });
    };
    ASSERT_TRUE(tipOfRelay());
    EXPECT_FALSE(panel.mask().isEmpty());

    QProcess compositor;
    compositor.start("xcompmgr", {});
    ASSERT_TRUE(waitUntil([] { return Compositing::seeThroughWindows(); }));
    ASSERT_TRUE(tipOfRelay());
    EXPECT_TRUE(panel.mask().isEmpty());
    EXPECT_GT(qAlpha(panel.grab().toImage().pixel(panel.width() / 2, panel.height() - 6)), 0);
    compositor.terminate();
    compositor.waitForFinished();
}

} // namespace
} // namespace lumvane::test
