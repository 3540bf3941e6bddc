/*
 * Each test builds a real window, moves it from view to view by changing the AppModel or by
 * sending clicks and keys, and saves pictures on the way. The views are rows of data: a row holds
 * the function that brings up a page or sheet, and shared helpers run it, wait for the result and
 * check what is drawn. The window and its model are shared by all rows of a tour, so each sheet or
 * popup has to be gone before the next step. The helpers stop at a fatal failure, but that returns
 * only from the helper itself, so callers wrap them in ASSERT_NO_FATAL_FAILURE.
 */
#include "e2e/RealWindow.h"

#include "app/pages/BrowserStore.h"
#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/sessions/SideChatStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Settings.h"
#include "core/cloud/CloudStore.h"
#include "support/StandInBackend.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/kit/Overlay.h"
#include "ui/kit/Text.h"
#include "ui/shell/Route.h"
#include "ui/terminal/TerminalPane.h"
#include "ui/terminal/TerminalView.h"

namespace lumvane::test {
namespace {

// A tour of every page, sheet and menu, empty and crowded, in the window's first size and at its smallest, and of every
// page wide and on a large monitor. With LUMVANE_TEST_SHOTS set it leaves a picture of each in light and dark;
// with QT_SCALE_FACTOR=2 they are at scale 2.
constexpr QSize firstSize(1280, 800);
constexpr QSize smallestSize(900, 560);
constexpr QSize wideSize(1600, 1000);
constexpr QSize largestSize(2560, 1440);

// One page of a tour. `go` asks the model for it, `page` is the route that must result, and
// `ready` tells when its content has arrived. `ready` is polled many times, so it must only look
// and change nothing; the default suits a page with nothing to wait for.
struct Stop {
    QString name;
    PageID page;
    std::function<void(AppModel&)> go;
    std::function<bool()> ready = [] { return true; };
};

// A sheet over the page. `open` runs once for each window size, so it has to work again after the
// sheet was closed with Escape.
struct Sheet {
    QString name;
    QString title; // a text that it shows
    std::function<void(AppModel&)> open;
};

// Whether the page beside the sidebar draws more than its background below its title bar. Only that part is drawn,
// and the looking stops at the third colour: on a large window a whole picture costs the sanitizer build a second.
bool drawsSomething(QWidget* window)
{
    constexpr int belowTitle = 90;
    // Starts 4 pixels beyond the sidebar's width, so that its colours don't count as the page's.
    // With a sidebar 240 wide in a 1280 by 800 window, the part drawn begins at x 244 and is 1036
    // by 710.
    const int left = settings().sidebarWidth() + 4;
    // RGB32 gives every pixel four bytes, which lets a scan line be read as an array of QRgb
    // below. At scale 2 the image has twice the pixels each way, so the loops go by the image's
    // size and not by the window's.
    const QImage image = window->grab({left, belowTitle, window->width() - left, window->height() - belowTitle})
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    // Every second pixel of every second line is looked at, a quarter of the image. That is plenty
    // for text or a picture, though a lone line one pixel thick can fall between.
    for (int y = 0; y < image.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2) {
            colours << line[x];
            // Two colours are still an empty page: a background and, say, one dividing line. The
            // third proves that there is content.
            if (colours.size() > 2)
                return true;
        }
    }
    return false;
}

// The paths in sight that would wrap onto a second line in a narrower room: a path is one line, cut in its middle
// where it is too long.
QStringList wrappedPaths(QWidget* window)
{
    // Matches a whole text without spaces that starts with ~ or / and has a further part after a
    // slash: "~/code" and "/src/app" match, while "/town" and "Worktrees / Git" don't.
    static const QRegularExpression path(R"(^(~|/)\S*/\S+$)");
    QStringList wrapped;
    for (const Text* text : Widgets::descendants<Text>(window)) {
        // Asks the text how tall it would be at a quarter of its width, against its height with
        // unlimited width, which is one line. A label 400 wide is asked about 100: if it answers
        // with more height, it would wrap. Nothing has to be resized for this.
        if (text->isVisible() && path.match(text->text()).hasMatch()
            && text->heightForWidth(text->width() / 4) > text->heightForWidth(QWIDGETSIZE_MAX))
            wrapped << text->text();
    }
    return wrapped;
}

// The picture's name for a size: "empty-home" becomes "empty-home-smallest" at 900 by 560, and
// stays as it is in the first size. Sizes that aren't listed here get no suffix either, so their
// pictures need a name of their own.
QString sized(const QString& name, QSize size)
{
    if (size == smallestSize)
        return name + "-smallest";
    if (size == largestSize)
        return name + "-largest";
    return size == wideSize ? name + "-wide" : name;
}

void savePopup(const QString& name)
{
    // A menu opens some time after the click or key that asks for it, so the popup is waited for
    // before it is used.
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget(); })) << qPrintable(name);
    saveScreenshots(QApplication::activePopupWidget(), name);
    xdotool({"key", "Escape"});
    // The popup must be gone before the caller goes on, or the next wait for a popup would be met
    // by this one.
    ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); })) << qPrintable(name);
}

// Each page is opened and waited for once, and then seen at every size as the window is resized around it: a page that
// takes a while to come ready (one that reads every process, or asks a computer through the backend) takes it once.
void visit(const RealWindow& window, const QString& world, const QList<Stop>& stops)
{
    for (const auto& [name, page, go, ready] : stops) {
        go(window.model());
        // The route is compared first, so `ready` is asked only once the page is the current one
        // and can't be answered on behalf of the page before.
        ASSERT_TRUE(waitUntil([&] { return Route::current(window.model()).page == page && ready(); }))
            << qPrintable(name);
        // Each stop ends in the largest size, and the next page is therefore opened in it. Whoever
        // needs another size after the visit has to set it.
        for (const QSize size : {firstSize, smallestSize, wideSize, largestSize}) {
            window.resize(size.width(), size.height());
            // A terminal is drawn anew in its new size.
            ASSERT_TRUE(waitUntil(ready)) << qPrintable(name) << ' ' << size.width();
            // A page that stays empty is reported without ending the visit, so its picture is
            // still saved and the other sizes and pages are still seen.
            EXPECT_TRUE(waitUntil([&] { return drawsSomething(window.window()); })) << qPrintable(name);
            EXPECT_THAT(wrappedPaths(window.window()), testing::IsEmpty()) << qPrintable(name);
            window.saveScreenshots(sized(world + '-' + name, size));
        }
    }
}

void open(const RealWindow& window, const QString& world, const QList<Sheet>& sheets)
{
    // Unlike a page, a sheet is opened anew in each size, so its first layout is tested there too
    // and not just how it follows a resize.
    for (const QSize size : {firstSize, smallestSize}) {
        window.resize(size.width(), size.height());
        for (const auto& [name, title, show] : sheets) {
            show(window.model());
            ASSERT_TRUE(window.comesToShow(title)) << qPrintable(name);
            window.saveScreenshots(sized(world + '-' + name, size));
            window.press("Escape");
            // The closing is waited for because the next sheet is asked for right away, and the
            // topmost overlay should then be the new one.
            ASSERT_TRUE(waitUntil([&] { return !Overlay::topmost(window.window()); })) << qPrintable(name);
        }
    }
    // Back to the first size, in which the menus are opened afterwards.
    window.resize(firstSize.width(), firstSize.height());
}

void openMenus(const RealWindow& window, const QString& world, const QStringList& titles)
{
    for (const QString& title : titles) {
        window.openMenu(title);
        ASSERT_NO_FATAL_FAILURE(savePopup(world + "-menu-" + title.toLower()));
    }
}

// The mode comes first so that std::bind_front can fix it and leave a function of the model alone,
// which is what Stop::go takes.
void setMode(Navigation::Mode mode, AppModel& model)
{
    model.navigation().setMode(mode);
}

// The pages that both worlds share. The readiness checks keep a reference to the window, so the
// list must not outlive it.
QList<Stop> modePages(const RealWindow& window)
{
    using Mode = Navigation::Mode;
    const auto measured = [&window] { return window.showsWorktreeCosts(); };
    const auto to = [](Mode mode) { return std::bind_front(setMode, mode); };
    return {
        {"home", PageID::home, [](AppModel& model) { model.navigation().showHome(); }},
        {"map", PageID::map, to(Mode::map)},
        {"new-session", PageID::newSession, to(Mode::newSession)},
        {"grid", PageID::grid, to(Mode::grid)},
        {"org", PageID::org, to(Mode::org)},
        // Until the chat knows who the user is, it draws the user's own messages as anyone's, under their name.
        {"chat", PageID::chat, to(Mode::chat),
         [&window] {
             // One check serves both worlds: signed out, the page asks for a sign-in, and signed
             // in, it shows a known message. The list is searched for whole texts, so a message
             // that merely mentions Ada doesn't hold the page back.
             const QStringList texts = window.texts();
             return (texts.contains("Sign in to read your chats")
                     || texts.contains("Two tasks are held and one is open."))
                 && !texts.contains("Ada");
         }},
        {"worktrees", PageID::worktrees, to(Mode::worktrees), measured},
        {"relays", PageID::relays,
         [](AppModel& model) {
             // A draft would change what the page shows. It is cleared here, and the crowded tour
             // sets one in a stop of its own.
             model.navigation().setRelayDraft(std::nullopt);
             model.navigation().setMode(Mode::relays);
         }},
        {"skills", PageID::skills, to(Mode::skills)},
        {"tools", PageID::tools, to(Mode::tools)},
        {"usage", PageID::usage, to(Mode::usage)},
    };
}

const QStringList menus{"Lumvane", "File", "View", "Computer", "Session", "Help"};

TEST(Gallery, EveryPageOfAnEmptyWorld)
{
    const RealWindow window;
    ASSERT_NO_FATAL_FAILURE(visit(window, "empty", modePages(window)));
    // The text waited for is one that the sheet shows in this world. Nobody is signed in here, so
    // the sheet for adding agents is known by its request to sign in; the crowded tour waits for
    // "Add agents" instead.
    ASSERT_NO_FATAL_FAILURE(open(
        window, "empty",
        {
            {"palette", "Show the map", [](AppModel& model) { model.navigation().showPalette = true; }},
            {"search", "Recent", [](AppModel& model) { model.navigation().showSearch = true; }},
            {"new-agent", "New session", [](AppModel& model) { model.navigation().showNewAgent = true; }},
            {"add-agents", "Agents join a workspace, so sign in first.",
             [](AppModel& model) { model.navigation().showAddAgents = true; }},
            {"add-machine", "Add a machine", [](AppModel& model) { model.navigation().showAddMachine = true; }},
            {"report-problem", "Report a problem",
             [](AppModel& model) { model.navigation().showReportProblem = true; }},
            {"notice", "That didn't work", [](AppModel& model) { model.actions().notice = "The folder is gone."; }},
        }));
    ASSERT_NO_FATAL_FAILURE(openMenus(window, "empty", menus));

    window.model().navigation().setMode(Navigation::Mode::tools);
    window.click("Browse");
    ASSERT_TRUE(window.comesToShow("Done"));
    // The sheet stands before its list has come, so the loading note has to go before the picture
    // is taken.
    EXPECT_TRUE(window.comesToHide("Loading the ACP Registry"));
    window.saveScreenshots("empty-acp-registry");
    window.press("Escape");
    ASSERT_TRUE(waitUntil([&] { return !Overlay::topmost(window.window()); }));

    window.press(Command::settings);
    ASSERT_TRUE(window.comesToShow("Terminal text size: 13"));
    window.saveScreenshots("empty-settings");
}

// The first window lives in a block of its own, so that it is destroyed before the second one is
// built with other options.
TEST(Gallery, TheFirstRunAndTheMissingRuntime)
{
    {
        const RealWindow window({.firstRun = true});
        for (const QSize size : {firstSize, smallestSize}) {
            const QString name = sized("welcome", size);
            window.resize(size.width(), size.height());
            // A resize is only a request to the window system, so the size is waited for before
            // the layout is judged.
            EXPECT_TRUE(waitUntil([&] { return window.window()->size() == size; })) << qPrintable(name);
            ASSERT_TRUE(window.comesToShow("Set up one tool to start.")) << qPrintable(name);
            EXPECT_TRUE(window.shows("Welcome to Lumvane")) << qPrintable(name);
            // With no tool set up, the plain start is held back and only the way round it can be
            // pressed.
            EXPECT_FALSE(window.get("Start")->isEnabled()) << qPrintable(name);
            EXPECT_TRUE(window.get("Start without a tool")->isEnabled()) << qPrintable(name);
            window.saveScreenshots(name);
        }
    }
    const RealWindow window({.runtimeInstalled = false});
    // Home is asked for, but the stop expects the setup page: without the runtime, that is where
    // the route leads.
    ASSERT_NO_FATAL_FAILURE(visit(window, "no-runtime", {{"setup", PageID::runtimeSetup, [](AppModel& model) {
                                                              model.navigation().showHome();
                                                          }}}));
}

TEST(Gallery, EveryPageOfACrowdedWorld)
{
    // The backend is put in use before the window builds its model, and being declared first it is
    // destroyed last, after the window that talks to it.
    const StandInBackend backend;
    backend.use();
    const RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    for (int number = 0; number < 40; ++number) {
        // Odd numbers go to billing and even ones to storefront, 20 each. The last argument
        // spreads them out, from 30 for the first to 30 + 90 × 39 = 3540 for the last.
        SampleWorld::writeConversation(QString("past-%1").arg(number),
                                       QString("Tidy the module that parses the invoices of quarter %1").arg(number),
                                       number % 2 ? world.billing : world.storefront, 30 + 90 * number);
    }
    // The conversations were written behind the model's back, so it has to read the sessions again
    // to know them.
    await(model.tools().refreshSessions());
    await(model.cloud().signIn(StandInBackend::email, StandInBackend::password));
    const cloud::CloudStore& cloud = model.cloud();
    // The stops below take the first agent and the first computer, and first() may not be called
    // on an empty list.
    ASSERT_TRUE(waitUntil([&] { return !cloud.agents().isEmpty() && !cloud.computers().isEmpty(); }));

    // The selection is copied into the function, since the one passed in is a temporary that is
    // gone when the stop runs.
    const auto show = [](const Selection& selection) {
        return [=](AppModel& model) { model.navigation().show(selection); };
    };
    const auto terminal = [&](const QString& name, const QString& address) {
        const auto drawn = [=] {
            // The view is looked up at each poll, because there may be none yet. A view with
            // nothing but blanks counts as not drawn, which also covers the moment after a resize.
            const TerminalView* view = TerminalPane::viewOf(address);
            return view && !view->visibleText().trimmed().isEmpty();
        };
        return Stop{name, PageID::terminal, show(Selection::terminal(address)), drawn};
    };
    QList<Stop> stops = modePages(window);
    stops += {
        terminal("terminal-approval", world.needsApproval),
        terminal("terminal-working", world.working),
        terminal("terminal-ended", world.ended),
        terminal("terminal-shell", world.shell),
        {"outside-session", PageID::claudeSession, show(Selection::claudeSession(world.outsideWorking))},
        {"outside-waiting", PageID::claudeSession, show(Selection::claudeSession(world.outsideWaiting))},
        {"project", PageID::project, show(Selection::project(world.storefront)),
         [&] {
             // Either note may be the last to go, so the page is ready only when both are absent.
             const QStringList texts = window.texts();
             return !texts.contains("Reading history…") && !texts.contains("Reading worktrees…");
         }},
        {"cloud-agent", PageID::agent, show(Selection::agent(cloud.agents().first().id)),
         [&] { return window.shows("I left the details on the task."); }},
        {"computer", PageID::computer, show(Selection::computer(cloud.computers().first().id)),
         [&] {
             const QStringList texts = window.texts();
             return texts.contains("fix-login") && texts.contains("OpenCode");
         }},
        // The page shows the session's progress until its transcript has loaded.
        {"cloud-session", PageID::session,
         show(Selection::session(*Uuid::parse("20000000-0000-4000-8000-000000000001"))),
         [&] { return window.shows("Two forms are moved. The saved-card form needs the tests run first."); }},
        {"run-session", PageID::runSession,
         [&](AppModel& model) { model.navigation().setRunOn(cloud.computers().first()); }},
        {"relay-draft", PageID::relays,
         [&](AppModel& model) {
             model.navigation().setRelayDraft(RelayDraft{world.outsideWaiting, world.outsideWorking});
         }},
    };
    ASSERT_NO_FATAL_FAILURE(visit(window, "crowded", stops));

    // The visit left the window in its largest size.
    window.resize(firstSize.width(), firstSize.height());
    // The sheet of changes is opened for the selected terminal, so this session has to be the
    // selection before the sheets are gone through.
    model.navigation().show(Selection::terminal(world.needsApproval));
    ASSERT_NO_FATAL_FAILURE(open(
        window, "crowded",
        {
            {"palette", "storefront · Needs approval", [](AppModel& model) { model.navigation().showPalette = true; }},
            {"search", "Recent", [](AppModel& model) { model.navigation().showSearch = true; }},
            {"new-agent", "New session", [](AppModel& model) { model.navigation().showNewAgent = true; }},
            {"add-agents", "Add agents", [](AppModel& model) { model.navigation().showAddAgents = true; }},
            {"rename", "Rename session",
             [&](AppModel& model) {
                 model.navigation().renaming = Navigation::Renaming{world.needsApproval, "Fix it"};
             }},
            {"changes", "Changes by Fix the checkout total",
             [&](AppModel& model) { model.navigation().changesFor = model.navigation().selectedTerminal(); }},
            {"sign-in", "Sign in to open this", [](AppModel& model) { model.navigation().signInFor = "/town"; }},
            {"codex-hooks", "Approve Lumvane's Codex hooks",
             [](AppModel& model) { model.navigation().showCodexApproval = true; }},
        }));
    ASSERT_NO_FATAL_FAILURE(openMenus(window, "crowded", menus));

    window.click("Fix the checkout total", Qt::RightButton);
    ASSERT_NO_FATAL_FAILURE(savePopup("crowded-menu-session-row"));
    model.navigation().setMode(Navigation::Mode::newSession);
    window.click("Project folder");
    ASSERT_NO_FATAL_FAILURE(savePopup("crowded-menu-folder"));
    model.navigation().showHome();
    window.click("New session in storefront");
    // The tool picker is a sheet inside the window and not a popup, so the overlay is what to wait
    // for.
    ASSERT_TRUE(waitUntil([&] { return Overlay::topmost(window.window()); }));
    window.saveScreenshots("crowded-tool-picker");
    window.press("Escape");

    // Tips, of a row and of a header button.
    for (const auto& [name, over] : {std::pair("tip-row", "Fix the checkout total"), {"tip-button", "Relay"}}) {
        model.navigation().show(Selection::claudeSession(world.outsideWorking));
        window.hover(over);
        // A tip is a top-level widget of its own, outside the main window's tree, so it is
        // searched for among all top-level widgets by its window type.
        const auto tip = [] {
            const QWidgetList all = QApplication::topLevelWidgets();
            const auto shown = std::ranges::find_if(
                all, [](const QWidget* each) { return each->isVisible() && each->windowType() == Qt::ToolTip; });
            return shown == all.end() ? nullptr : *shown;
        };
        ASSERT_TRUE(waitUntil([&] { return tip() != nullptr; })) << name;
        settle();
        saveScreenshots(tip(), QString("crowded-") + name);
        // Moves the pointer away so that this tip closes; the search takes any visible tip and
        // could otherwise find it again in the next round.
        window.hover("Lumvane");
    }

    // The side chat and the browser beside a session, at the narrowest window that holds both.
    model.navigation().show(Selection::claudeSession(world.outsideWorking));
    window.press(Command::sideChat);
    window.press(Command::browser);
    ASSERT_TRUE(waitUntil([&] { return model.side().shown.value() && model.browser().shown.value(); }));
    // 1120 is none of the named sizes, so the picture is named by hand.
    window.resize(1120, smallestSize.height());
    window.saveScreenshots("crowded-side-columns");
    // The same two commands close the columns again, which gives the page its full width back.
    window.press(Command::sideChat);
    window.press(Command::browser);
    window.resize(firstSize.width(), firstSize.height());

    window.openMenu("Lumvane");
    window.choose("About Lumvane");
    ASSERT_TRUE(window.comesToShow("OK"));
    window.saveScreenshots("crowded-about");
    window.press("Escape");

    window.openMenu("Computer");
    window.choose("Docker and API Keys…");
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() != window.window(); }));
    settle();
    window.saveScreenshots("crowded-computer-tools");
    QApplication::activeWindow()->close();
    // The keys go to whichever window has them: the main one only once it has them back.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window.window(); }));

    window.press(Command::settings);
    ASSERT_TRUE(window.comesToShow("Terminal text size: 13"));
    window.saveScreenshots("crowded-settings");
    // Signing out is waited for while the backend and the window are both still there.
    await(model.cloud().signOut());
}

} // namespace
} // namespace lumvane::test
