/*
 * Checks the main window's menus, the alerts and sheets of the root view, the life of the app's
 * window, the log of clicks and the menu of the tray icon. The menu tests find an action by the
 * start of its title, trigger it and read the outcome from the model or the settings, not from the
 * screen. Model changes may reach the menus only through the event loop, so the tests settle or
 * wait before they read a state that follows.
 */
#include "app/computer/KeepAwake.h"
#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/sessions/SideChatStore.h"
#include "app/sessions/VoiceStore.h"
#include "base/Settings.h"
#include "core/cloud/WebAuth.h"
#include "support/StandInBrowser.h"
#include "support/app/AppFixture.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/kit/Mnemonics.h"
#include "ui/kit/Shortcuts.h"
#include "ui/shell/ClickLog.h"
#include "ui/shell/LumvaneApp.h"
#include "ui/shell/Parts.h"
#include "ui/shell/RootView.h"

#include <QLabel>
#include <QMenuBar>
#include <QTest>

namespace lumvane::test {
namespace {

using namespace testing;

// Finds the first action whose title, without its mnemonic mark, begins with the given text, so a
// title that goes on with a changing part can be found too. Submenus that belong to the owner are
// searched as well. The result is null when nothing matches, and most callers use it unchecked, so
// a renamed item stops them hard.
QAction* itemOf(const QWidget& owner, const QString& title)
{
    for (QAction* action : owner.findChildren<QAction*>()) {
        if (Mnemonics::stripped(action->text()).startsWith(title))
            return action;
    }
    return nullptr;
}

TEST(MainMenus, OfferWhatTheSelectionAllows)
{
    AppFixture app;
    const SampleWorld world(app.model);
    const MainWindow window(app.model);
    // Returns those of the four titles that are enabled once the selection is shown. The settling
    // lets the menu catch up with the selection before its items are read.
    const auto enabledFor = [&](const Selection& selection) {
        app.model.navigation().show(selection);
        settle();
        QStringList titles{"Rename", "Interrupt", "Side Chat", "Open Session's"};
        titles.removeIf([&](const QString& title) { return !itemOf(window, title)->isEnabled(); });
        return titles;
    };

    EXPECT_THAT(enabledFor(Selection::terminal("gone")), IsEmpty());
    EXPECT_THAT(enabledFor(Selection::terminal(world.ended)), ElementsAre("Rename"));
    EXPECT_THAT(enabledFor(Selection::terminal(world.shell)), ElementsAre("Rename", "Interrupt"));
    EXPECT_THAT(enabledFor(Selection::terminal(world.working)), ElementsAre("Rename", "Interrupt", "Side Chat"));
    EXPECT_THAT(enabledFor(Selection::claudeSession(world.outsideWorking)),
                ElementsAre("Rename", "Side Chat", "Open Session's"));

    // Relies on the selection left by the last check above, for which Side Chat is enabled, since
    // a disabled action ignores a trigger. The same item opens the side chat and then closes it.
    for (const bool shown : {true, false}) {
        itemOf(window, "Side Chat")->trigger();
        EXPECT_EQ(app.model.side().shown.value(), shown);
    }
}

TEST(MainMenus, TextSizesStayBetweenNineAndTwentyEightPoints)
{
    AppFixture app;
    const MainWindow window(app.model);
    // Each step is one point, and each item heeds only the limit it moves towards. Bigger from 30
    // gives 28, but from 5 it gives 6, still below nine; Smaller from 30 gives 29, and from 5 it
    // gives 9.
    const struct {
        double from;
        const char* item;
        double to;
    } steps[]{
        {28, "Bigger Text", 28}, {13.5, "Bigger Text", 14.5}, {30, "Bigger Text", 28}, {5, "Bigger Text", 6},
        {9, "Smaller Text", 9},  {30, "Smaller Text", 29},    {5, "Smaller Text", 9},  {21, "Actual Size", 13},
    };
    for (const auto& step : steps) {
        settings().terminalFontSize.setValue(step.from);
        itemOf(window, step.item)->trigger();
        EXPECT_EQ(settings().terminalFontSize(), step.to) << step.item << " from " << step.from;
    }
}

// The letter that a title is marked with, or none.
std::optional<QChar> letterOf(const QString& title)
{
    // The pattern asks for a character after the mark, so the index below stays inside the title,
    // and an ampersand at the very end counts as no mark. Lower case makes "&File" and "&file"
    // claim the same letter.
    const qsizetype mark = title.indexOf(QRegularExpression("&[^&]"));
    return mark < 0 ? std::nullopt : std::optional(title[mark + 1].toLower());
}

// The titles of a menu, each of which but the notes has a letter; they differ where the titles hold letters enough.
QStringList lettersOf(const QList<QAction*>& actions, const QStringList& notes = {})
{
    QStringList titles;
    QSet<QChar> letters;
    QSet<QChar> all;
    for (const QAction* action : actions) {
        if (action->isSeparator())
            continue;
        const auto letter = letterOf(action->text());
        // A note must have no letter, and it takes no part in the count below.
        if (notes.contains(Mnemonics::stripped(action->text()))) {
            EXPECT_FALSE(letter) << action->text().toStdString();
            continue;
        }
        EXPECT_TRUE(letter) << action->text().toStdString();
        // A title without a letter has failed already; the null character only keeps the count
        // going.
        letters << letter.value_or(QChar());
        titles << action->text();
        for (const QChar each : Mnemonics::stripped(action->text()).toLower())
            all << (each.isLetterOrNumber() ? each : QChar());
    }
    all.remove(QChar());
    // As many different letters are expected as there are titles, or as the titles have characters
    // to offer if that is fewer. The three titles "&A", "A&B" and "&B" hold only a and b, so two
    // different letters are enough for them.
    EXPECT_EQ(letters.size(), std::min(titles.size(), all.size())) << titles.join(" | ").toStdString();
    return titles;
}

// Of the menus and all of their submenus, as they are when opened.
void expectLettersIn(QList<QMenu*> menus, const QStringList& notes = {})
{
    while (!menus.isEmpty()) {
        QMenu* menu = menus.takeFirst();
        // Raised by hand, as no menu is really opened here. It has to come before the actions are
        // read, since a menu may fill itself in answer to it.
        menu->aboutToShow();
        lettersOf(menu->actions(), notes);
        for (const QAction* action : menu->actions()) {
            if (action->menu())
                menus << action->menu();
        }
    }
}

TEST(MainMenus, GiveEveryTitleALetterOfItsOwn)
{
    AppFixture app;
    const MainWindow window(app.model);
    QList<QMenu*> menus;
    for (const QAction* action : window.menuBar()->actions())
        menus << action->menu();
    EXPECT_THAT(lettersOf(window.menuBar()->actions()),
                ElementsAre("&Lumvane", "&File", "&View", "&Computer", "&Session", "&Help"));
    expectLettersIn(menus);
}

TEST(RootView, AlertsShowTheirPropertyAndResetIt)
{
    AppModel model;
    const Screen screen(make<RootView>(model));
    // The second round proves that the same message can come up again after it was closed. The
    // tags have to appear as typed, so the text isn't read as markup.
    for (int time = 0; time < 2; ++time) {
        model.actions().notice = "<b>No</b> such folder.";
        EXPECT_THAT(screen.texts(), ElementsAre("That didn't work", "<b>No</b> such folder.", "OK"));
        screen.click("OK");
        EXPECT_EQ(model.actions().notice.value(), std::nullopt);
    }

    model.navigation().signInFor = "/town";
    EXPECT_TRUE(screen.shows("Sign in to open this"));
    screen.press(Qt::Key_Escape);
    EXPECT_EQ(model.navigation().signInFor.value(), std::nullopt);
}

TEST(RootView, APaletteCommandOpensItsSheetOnceThePaletteHasGone)
{
    AppModel model;
    const Screen screen(make<RootView>(model));
    model.navigation().showPalette = true;
    screen.type("Go to a session, or do something", "add a machine");
    screen.press(Qt::Key_Return);
    // The sheet doesn't open within the key press, so its field has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return screen.find("SSH target"); }));
    EXPECT_FALSE(model.navigation().showPalette.value());
    EXPECT_FALSE(screen.find("Go to a session, or do something"));
}

TEST(LumvaneApp, AClosedWindowEndsItsPagesAndReturnsForASignInOrALaunch)
{
    const PrivateRuntime runtime;
    const StandInBrowser browser;
    LumvaneApp app(PrivateRuntime::quickOptions());
    // Settles first, so that pages on their way out are gone before they are looked for.
    const auto hasContent = [&] {
        settle();
        return !Widgets::descendants<RootView>(app.window().centralWidget()).isEmpty();
    };
    ASSERT_TRUE(waitUntil([&] { return app.model().navigation().active(); }));

    app.window().close();
    EXPECT_FALSE(hasContent());
    EXPECT_FALSE(app.model().navigation().active());
    // No sign-in is waiting for this callback, so it must not bring the closed window back.
    app.openLink("lumvane://auth-callback?code=unasked");
    EXPECT_FALSE(app.window().isVisible());

    // Now a sign-in waits. The link completes it with the link's query, and the window returns.
    auto signIn = cloud::WebAuth::start(QUrl("https://example.com/authorize"), "lumvane");
    app.openLink("lumvane://auth-callback?code=7");
    EXPECT_EQ(await(std::move(signIn)).query(), "code=7");
    EXPECT_TRUE(app.window().isVisible());

    app.window().close();
    // Reported while no page exists to show it. The model keeps the message, and the page made for
    // the next launch, which is an empty link, shows it.
    app.model().voice().report("It failed meanwhile.");
    EXPECT_FALSE(hasContent());
    app.openLink({});
    EXPECT_TRUE(hasContent());
    EXPECT_THAT(visibleTexts(frontOf(&app.window())), Contains("It failed meanwhile."));
}

TEST(ClickLog, SaysWhereEachLeftClickLandsInTheLogsOwnWords)
{
    // Static because a message handler is a plain function pointer, so the lambda can't capture a
    // local list.
    static std::vector<std::string> lines;
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
            if (context.category == QLatin1String("ai.lumvane.desktop.clicks"))
                lines.push_back(message.toStdString());
        });
    AppFixture app;
    const ClickLog log(app.model.navigation());
    QWidget window;
    (new QLabel("Hit", &window))->setGeometry(10, 20, 50, 30);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The point 30, 40 lies within the label, which spans 10 to 60 across and 20 to 50 down, so
    // the hit names the label and then the window. The point 150, 80 lies outside it and names the
    // window alone. The right click leaves no line, and the last press has no "up" as it is never
    // released.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, {30, 40});
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, {30, 40});
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, {150, 80});
    // Put back before the checks, so that later messages go to the former handler again.
    qInstallMessageHandler(before);

    const QString rest = " window=QWidget key=true sheet=false newAgent=false hit=";
    EXPECT_THAT(lines,
                ElementsAre(MatchesRegex(("down x=30 fromTop=40" + rest + "QLabel < QWidget").toStdString()),
                            MatchesRegex(("up x=30 fromTop=40" + rest + "QLabel < QWidget").toStdString()),
                            MatchesRegex(("down x=150 fromTop=80" + rest + "QWidget").toStdString())));
}

TEST(MenuBarExtra, GivesEveryItemButTheNotesALetter)
{
    AppFixture app;
    const MenuBarExtra extra(Parts::menuBarExtra(app.model), [] { });
    QMenu* menu = extra.icon().contextMenu();
    // Two items only tell something: the first of the menu and the reason for the present
    // decision.
    const QStringList notes{Mnemonics::stripped(menu->actions().first()->text()),
                            app.model.keepAwake().decision().reason};
    ASSERT_NE(itemOf(*menu, "Keep Awake For"), nullptr);
    expectLettersIn({menu}, notes);
}

TEST(MenuBarExtra, ChangesThePolicyAndFollowsIt)
{
    AppFixture app;
    const MenuBarExtra extra(Parts::menuBarExtra(app.model), [] { });
    const QMenu& menu = *extra.icon().contextMenu();
    const auto choose = [&](const QString& title) {
        itemOf(menu, title)->trigger();
        settle();
    };
    const auto policy = [&] { return app.model.keepAwake().policy(); };

    EXPECT_FALSE(itemOf(menu, "Take Sessions on This Computer")->isEnabled());
    EXPECT_EQ(itemOf(menu, "Quit Lumvane")->shortcut(), Shortcuts::keys(Command::quit).first());
    choose("Never");
    // Choosing the ticked item again must leave it ticked, though a plain checkable action would
    // lose its tick.
    choose("Never");
    EXPECT_TRUE(itemOf(menu, "Never")->isChecked());
    // The three choices touch different parts of the policy: the limit sets the battery to 0 and
    // the hour sets an end, while the mode stays off. The end may be two minutes out, to allow for
    // a slow run.
    choose("No Limit");
    choose("1 Hour");
    EXPECT_EQ(policy().mode, KeepAwakePolicy::Mode::off);
    EXPECT_EQ(policy().minBattery, 0);
    EXPECT_NEAR(Dates::secondsBetween(Dates::now(), *policy().until), 3600, 120);
    EXPECT_TRUE(waitUntil([&] { return extra.icon().toolTip() == "Lumvane: keeping this computer awake"; }));

    // The bracket belongs to the item's title while a session is timed. The item disappears with
    // the session, so the same lookup then gives null.
    choose("End Timed Session (");
    EXPECT_EQ(itemOf(menu, "End Timed Session"), nullptr);
    EXPECT_TRUE(waitUntil([&] { return extra.icon().toolTip() == "Lumvane"; }));

    choose("Keep Working With the Lid Closed"); // which nothing here can grant
    ASSERT_TRUE(waitUntil([&] { return app.model.keepAwake().lidError().has_value(); }));
    // The tick must have gone back after the refusal, and the error has become an item of the menu
    // itself.
    settle();
    EXPECT_FALSE(itemOf(menu, "Keep Working With the Lid Closed")->isChecked());
    EXPECT_NE(itemOf(menu, *app.model.keepAwake().lidError()), nullptr);
}

} // namespace
} // namespace lumvane::test
