#include "app/roles/Navigation.h"
#include "app/tools/ToolsStore.h"
#include "base/Dates.h"
#include "base/Lists.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "support/PrivateBus.h"
#include "support/StandInBackend.h"
#include "support/app/AppFixture.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/kit/MinuteClock.h"
#include "ui/kit/StatusParts.h"
#include "ui/kit/Text.h"
#include "ui/shell/CommandPalette.h"
#include "ui/shell/Parts.h"
#include "ui/shell/SessionSearch.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

namespace lumvane::test {
namespace {

using namespace testing;

// Climbs from a widget through its parents to the nearest button, which is how a row is reached
// from a text inside it. A widget that is itself a button is returned as it is, and the result is
// null when the climb runs out of parents.
QWidget* rowAround(QWidget* widget)
{
    while (widget && !qobject_cast<QAbstractButton*>(widget))
        widget = widget->parentWidget();
    return widget;
}

// The order of the members matters: the model is a reference into the app, and the world is built
// on the model.
struct Finding : Test {
    AppFixture app;
    AppModel& model = app.model;
    const SampleWorld world{model};

    // The entries are worked out afresh on each call, so a test can rename or archive a session
    // and ask again without opening a sheet.
    QStringList found(const QString& query)
    {
        return Lists::mapped(SessionSearch::results(SessionSearch::all(Parts::sessions(model)), query),
                             &FilterSheet::Entry::title);
    }
};

TEST_F(Finding, SearchListsEachConversationOnceAndNewestFirst)
{
    // The single space is trimmed away, which leaves an empty query, and that lists everything.
    const QStringList all = found(" ");
    EXPECT_EQ(all.count("Fix the checkout total"), 1); // a terminal, its session and its history
    EXPECT_EQ(all.count("Migrate the image cache"), 1);
    EXPECT_THAT(all.last(3),
                ElementsAre("Explain how coupons are stacked", "Find out why refunds are counted twice",
                            "Write the release notes for 2.4"));

    // Case is ignored, and "store" stands nowhere in the title found, so a query reaches past the
    // title. Spaces inside it count as typed: with two of them, "product  grid" finds nothing.
    EXPECT_THAT(found(" GRID store"), ElementsAre("Speed up the product grid"));
    EXPECT_THAT(found("product  grid"), IsEmpty());
    EXPECT_THAT(found("\tproduct grid "), ElementsAre("Speed up the product grid"));
    EXPECT_THAT(found("\nproduct grid"), IsEmpty()); // only spaces and tabs are trimmed

    // Taken before the rename, so it still holds the old title when it is archived below. The
    // renamed session goes all the same, as it isn't looked up by title.
    const auto grid = Lists::find(model.tools().sessions(), &PastSession::title, "Speed up the product grid").value();
    model.tools().rename(grid.id, "Lazy tiles");
    EXPECT_THAT(found("lazy"), ElementsAre("Lazy tiles"));
    model.tools().archive(grid);
    EXPECT_THAT(found("lazy"), IsEmpty());
}

TEST_F(Finding, SearchShowsAProjectsFolderNameAsItIs)
{
    // The folder's name holds a right-to-left override and a line feed. The subtitle spells both
    // out and wraps the name in the isolating marks U+2068 and U+2069, so neither can reorder or
    // break the text around it.
    FoundProject project{.path = makeRepository(QStringLiteral(u"shop\u202E\nx"))};
    project.sessions.append({"s-odd", "claude", "s-odd", project.path, Dates::now().addDays(-1), {}});
    model.tools().importProjects({project});
    const auto entries = SessionSearch::results(SessionSearch::all(Parts::sessions(model)), "s-odd");
    // Must stop the test on an empty list, as first() needs an element.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().subtitle, QStringLiteral(u"\u2068shop‹RLO›‹LF›x\u2069"));
}

TEST_F(Finding, AReturnHardOnTheHeelsOfTypingOpensWhatWasTyped)
{
    const Screen screen(make<View>().fill());
    make<SessionSearch>(Parts::sessions(model)).open(screen.window());
    screen.type("Search sessions", "nothing like it");
    screen.press(Qt::Key_Return);
    ASSERT_TRUE(screen.shows("No sessions match"));

    // Set to another mode than the one expected at the end, so that the change to focus can only
    // come from opening the result.
    model.navigation().setMode(Navigation::Mode::map);
    // Selects the old query, so that the first letter typed replaces it.
    screen.press(Qt::Key_A, Qt::ControlModifier);
    QWidget* field = screen.window()->focusWidget();
    // The keys go straight to the field one after another, with the carriage return as the last,
    // so Return arrives while the list may still be that of the old query, which was empty.
    for (const char letter : QByteArray("tax lib\r"))
        QTest::sendKeyEvent(QTest::Click, field, QTest::asciiToKey(letter), letter, Qt::NoModifier);
    EXPECT_EQ(model.navigation().selection(), Selection::claudeSession(world.outsideWaiting));
    EXPECT_EQ(model.navigation().mode(), Navigation::Mode::focus);
}

TEST_F(Finding, ASearchRowKeepsRoomBeforeItsAge)
{
    const auto grid = Lists::find(model.tools().sessions(), &PastSession::title, "Speed up the product grid").value();
    // Forty wide letters make the title long enough to press against the age.
    model.tools().rename(grid.id, "Lazy tiles " + QString(40, u'w'));
    const Screen screen(make<View>().fill());
    make<SessionSearch>(Parts::sessions(model)).open(screen.window());
    screen.type("Search sessions", "lazy tiles");
    QWidget* row = rowAround(screen.get("Lazy tiles " + QString(40, u'w')));
    ASSERT_NE(row, nullptr);
    const QList<Text*> texts = Widgets::descendants<Text>(row);
    ASSERT_EQ(texts.size(), 3); // the title, the project and the age
    // Both edges are taken in the row's own coordinates, as the texts may sit in different
    // parents. The age has to start at least 28 after the title's right edge: a title that ends at
    // 200 needs an age at 228 or later.
    const int titleEnd = texts[0]->mapTo(row, QPoint(texts[0]->width(), 0)).x();
    EXPECT_GE(texts[2]->mapTo(row, QPoint()).x() - titleEnd, 10 + 8 + 10);
}

TEST_F(Finding, TheAgesOfTheSessionsFollowTheClock)
{
    // Declared before the screen, so it is there when the rows are made and is destroyed after
    // them.
    MinuteClock::ByHand clock;
    const Screen screen(make<View>().fill());
    make<SessionSearch>(Parts::sessions(model)).open(screen.window());
    screen.type("Search sessions", "product grid");
    ASSERT_TRUE(screen.shows("Speed up the product grid"));
    EXPECT_TRUE(screen.shows("1h")) << screen.texts().join(" | ").toStdString();
    // An age of "1h" lies between one and two hours. With 48 hours more it lies between 49 and 50,
    // which is two whole days.
    clock.advance(std::chrono::hours(48));
    EXPECT_TRUE(waitUntil([&] { return screen.shows("2d"); })) << screen.texts().join(" | ").toStdString();
}

TEST_F(Finding, ATerminalIsListedAsRunningAlsoOnceItHasEnded)
{
    const RuntimeTerminal build = model.runtime().terminal(world.ended).value();
    ASSERT_FALSE(build.live());
    const auto entries = SessionSearch::results(SessionSearch::all(Parts::sessions(model)), "build");
    // Looked up by id, a terminal's being "t:" and its address, because the query may match other
    // entries too.
    const auto row = Lists::find(entries, &FilterSheet::Entry::id, "t:" + build.address);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->dot, Theme::sky);
}

TEST_F(Finding, ThePaletteMatchesLettersOfTheTitleInTheirOrder)
{
    const auto titles = [this](const QString& query) {
        return Lists::mapped(CommandPalette::items(Parts::palette(model), query), &FilterSheet::Entry::title);
    };
    EXPECT_EQ(titles("").first(), "Fix the checkout total");
    EXPECT_THAT(titles(""), Not(Contains("Show the chat")));
    // The letters W, B, H, K and S occur in that order in "webhooks", in any case and with others
    // between them. Spaces and tabs around the query are dropped, but a line feed stays and
    // matches no title. The same letters backwards find nothing.
    EXPECT_THAT(titles(" WBHKS\t"), ElementsAre("Retry failed webhooks"));
    EXPECT_THAT(titles("WBHKS\n"), IsEmpty());
    EXPECT_THAT(titles("skhbw"), IsEmpty());
    EXPECT_THAT(titles("Ctrl+"), IsEmpty());

    // A sheet that an entry opens waits for the palette to be gone.
    CommandPalette::items(Parts::palette(model), "add a machine").value(0).run();
    EXPECT_FALSE(model.navigation().showAddMachine);
    ASSERT_TRUE(waitUntil([&] { return model.navigation().showAddMachine.value(); }));

    // An accent written as a mark of its own equals the composed letter, so "é" is found in both
    // spellings, while a plain "e" doesn't match it. Each letter of the title serves once: "tool"
    // needs two of the letter o, and "tol" has one.
    EXPECT_TRUE(CommandPalette::matches("cafe\u0301 menu", "\u00e9m"));
    EXPECT_FALSE(CommandPalette::matches("cafe\u0301", "e"));
    EXPECT_FALSE(CommandPalette::matches("tol", "tool"));
}

TEST_F(Finding, ThePaletteListsItsEntriesEdgeToEdgeUnderAFieldInsetOnEverySide)
{
    const Screen screen(make<View>().fill());
    make<CommandPalette>(Parts::palette(model)).open(screen.window());
    const QStringList titles =
        Lists::mapped(CommandPalette::items(Parts::palette(model), ""), &FilterSheet::Entry::title);
    QWidget* field = screen.get("Go to a session, or do something");
    const QWidget* divider = Widgets::descendants<Divider>(screen.window()).value(0);
    ASSERT_NE(divider, nullptr);
    const QPoint line = divider->mapTo(screen.window(), QPoint(0, 0));
    const QPoint typed = field->mapTo(screen.window(), QPoint(0, 0));
    EXPECT_EQ(typed.x() - line.x(), 12);
    EXPECT_EQ(line.y() - (typed.y() + field->height()), 12);

    QWidget* first = rowAround(screen.get(titles[0]));
    QWidget* second = rowAround(screen.get(titles[1]));
    ASSERT_TRUE(first && second);
    // No gap is allowed here: the first row starts at the divider's lower edge, and the second at
    // the lower edge of the first.
    EXPECT_EQ(first->mapTo(screen.window(), QPoint(0, 0)), line + QPoint(0, divider->height()));
    EXPECT_EQ(second->mapTo(screen.window(), QPoint(0, 0)), first->mapTo(screen.window(), QPoint(0, first->height())));
    const QWidget* title = Widgets::descendants<Text>(first).value(0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->mapTo(first, QPoint(0, 0)), QPoint(12, 7));

    // The list stays where it is while the highlight moves out of sight.
    ASSERT_GT(titles.size(), 300 / first->height() + 2);
    for (qsizetype down = 0; down < titles.size(); ++down)
        screen.press(Qt::Key_Down);
    const auto* list = Widgets::ancestor<QAbstractScrollArea>(first);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
}

TEST_F(Finding, AHighlightLeftPastTheEndOfAShorterListRunsNothing)
{
    const Screen screen(make<View>().fill());
    // The pointer turns null if the palette is deleted, so the check after Return can tell a
    // closed palette without touching a dead object.
    const QPointer<CommandPalette> palette = &make<CommandPalette>(Parts::palette(model));
    palette->open(screen.window());
    const auto count = [this] { return CommandPalette::items(Parts::palette(model), "").size(); };
    const qsizetype before = count();
    // The highlight stops at the last entry. With 10 entries it rests on index 9; once a project
    // is archived only 0 to 8 are left, so Return finds nothing there. One press of Up brings it
    // to 8, which is "Add a machine".
    for (qsizetype down = 0; down < before; ++down)
        screen.press(Qt::Key_Down);

    // The last entry, "Add a machine", goes down a place under the highlight, which stays where it was.
    model.tools().archiveProject(world.billing);
    ASSERT_EQ(count(), before - 1);
    screen.press(Qt::Key_Return);
    // Gives a command that was wrongly started, or a closing palette, the chance to show before
    // the checks below.
    QCoreApplication::processEvents();
    ASSERT_TRUE(palette && palette->isVisible());
    EXPECT_FALSE(model.navigation().showAddMachine);

    screen.press(Qt::Key_Up);
    screen.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return model.navigation().showAddMachine.value(); }));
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
    // Both kinds of token have to go: with an expired access token alone, the refresh token could
    // still renew the session.
    backend.revokeRefreshTokens();
    await(model.cloud().refresh());
    ASSERT_FALSE(model.cloud().signedIn());
    for (const QString& title : cloud)
        EXPECT_THAT(titles(), Not(Contains(title)));
}

} // namespace
} // namespace lumvane::test
