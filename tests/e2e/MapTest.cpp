#include "base/Lists.h"
#include "e2e/RealWindow.h"
#include "support/app/SampleWorld.h"
#include "ui/map/RoomCard.h"

#include <QWebEngineView>

namespace lumvane::test {
namespace {

TEST(Map, ARepositoryAndItsWorktreeShareARoomAndAClickOpensTheTerminal)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    model.setMode(AppModel::Mode::map);

    const auto rooms = [&] {
        QStringList found;
        for (RoomCard* card : Widgets::descendants<RoomCard>(window.window()))
            found << card->accessibleName() + u' ' + QString::number(Widgets::descendants<SessionFigure>(card).size());
        return found;
    };
    EXPECT_TRUE(waitUntil([&] { return rooms() == QStringList{"billing-api 2", "storefront 3", "Lounge 2"}; }))
        << rooms().join(", ");
    EXPECT_THAT(window.texts(),
                testing::IsSupersetOf({"2 need you", "2 working", "1 offline", "1 needs you", "2 idle"}));
    EXPECT_TRUE(Widgets::descendants<QWebEngineView>(window.window()).isEmpty());
    window.hover("Add search filters, Working");
    window.saveScreenshots("map");
    window.resize(900, 600);
    window.saveScreenshots("map-narrow");

    window.click("Fix the checkout total, Needs approval");
    EXPECT_TRUE(waitUntil([&] { return model.shows(Selection::terminal(world.needsApproval)); }));
}

} // namespace
} // namespace lumvane::test
