#include "app/ToolsStore.h"
#include "base/Lists.h"
#include "core/cloud/CloudStore.h"
#include "support/PrivateBus.h"
#include "support/StandInBackend.h"
#include "support/app/AppFixture.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/shell/CommandPalette.h"
#include "ui/shell/Parts.h"
#include "ui/shell/SessionSearch.h"

#include <QTest>

namespace lumvane::test {
namespace {

using namespace testing;

struct Finding : Test {
    AppFixture app;
    AppModel& model = app.model;
    const SampleWorld world{model};

    QStringList found(const QString& query)
    {
        return Lists::mapped(SessionSearch::results(SessionSearch::all(Parts::search(model)), query),
                             &FilterSheet::Entry::title);
    }
};

TEST_F(Finding, SearchListsEachConversationOnceAndNewestFirst)
{
    const QStringList all = found(" ");
    EXPECT_EQ(all.count("Fix the checkout total"), 1); // a terminal, its session and its history
    EXPECT_EQ(all.count("Migrate the image cache"), 1);
    EXPECT_THAT(all.last(3),
                ElementsAre("Explain how coupons are stacked", "Find out why refunds are counted twice",
                            "Write the release notes for 2.4"));

    EXPECT_THAT(found(" GRID store"), ElementsAre("Speed up the product grid"));
    EXPECT_THAT(found("product  grid"), IsEmpty());

    const auto grid = Lists::find(model.tools().sessions(), &PastSession::title, "Speed up the product grid").value();
    model.tools().rename(grid.id, "Lazy tiles");
    EXPECT_THAT(found("lazy"), ElementsAre("Lazy tiles"));
    model.tools().archive(grid);
    EXPECT_THAT(found("lazy"), IsEmpty());
}

TEST_F(Finding, AReturnHardOnTheHeelsOfTypingOpensWhatWasTyped)
{
    const Screen screen(make<View>().fill());
    make<SessionSearch>(Parts::search(model)).open(screen.window());
    screen.type("Search sessions", "nothing like it");
    screen.press(Qt::Key_Return);
    ASSERT_TRUE(screen.shows("No sessions match"));

    model.setMode(AppModel::Mode::map);
    screen.press(Qt::Key_A, Qt::ControlModifier);
    QWidget* field = screen.window()->focusWidget();
    for (const char letter : QByteArray("tax lib\r"))
        QTest::sendKeyEvent(QTest::Click, field, QTest::asciiToKey(letter), letter, Qt::NoModifier);
    EXPECT_EQ(model.selection(), Selection::claudeSession(world.outsideWaiting));
    EXPECT_EQ(model.mode(), AppModel::Mode::focus);
}

TEST_F(Finding, ThePaletteMatchesLettersOfTheTitleInTheirOrder)
{
    const auto titles = [this](const QString& query) {
        return Lists::mapped(CommandPalette::items(Parts::palette(model), query), &FilterSheet::Entry::title);
    };
    EXPECT_EQ(titles("").first(), "Fix the checkout total");
    EXPECT_THAT(titles(""), Not(Contains("Show the chat")));
    EXPECT_THAT(titles(" WBHKS "), ElementsAre("Retry failed webhooks"));
    EXPECT_THAT(titles("skhbw"), IsEmpty());
    EXPECT_THAT(titles("Ctrl+"), IsEmpty());

    EXPECT_TRUE(CommandPalette::matches("cafe\u0301 menu", "\u00e9m"));
    EXPECT_FALSE(CommandPalette::matches("cafe\u0301", "e"));
    EXPECT_FALSE(CommandPalette::matches("tol", "tool"));
}

TEST(PaletteOfTheWorkspace, OffersItsAgentsAndComputersOnlyWhileSignedIn)
{
    PrivateBus bus;
    bus.startKeyring();
    StandInBackend backend;
    backend.use();
    AppModel model;
    const auto titles = [&] {
        return Lists::mapped(CommandPalette::items(Parts::palette(model), ""), &FilterSheet::Entry::title);
    };
    const QStringList cloud{"Juniper", "studio", "Show the chat"};
    await(model.cloud().signIn(StandInBackend::email, StandInBackend::password));
    EXPECT_THAT(titles(), IsSupersetOf(cloud));

    // An ended session leaves the store's lists as they were.
    backend.expireAccessTokens();
    backend.revokeRefreshTokens();
    await(model.cloud().refresh());
    ASSERT_FALSE(model.cloud().signedIn());
    for (const QString& title : cloud)
        EXPECT_THAT(titles(), Not(Contains(title)));
}

} // namespace
} // namespace lumvane::test
