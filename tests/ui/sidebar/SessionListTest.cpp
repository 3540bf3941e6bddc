/*
 * Checks the sidebar from its rules down to its pixels: how sessions are grouped, ordered, cut off
 * and nested, how rows write states, ages and sizes, and what clicks and menus do. The helpers at
 * the top build terminals, outside sessions and past sessions from small whole seconds, so the
 * order and the cut-offs can be read off the numbers. Tests of the rules compare plain strings.
 * Tests of the widgets put them in a Screen and wait for the model, while those that start
 * sessions first script the tools' programs.
 */
#include "ui/sidebar/SessionList.h"
#include "app/roles/Navigation.h"
#include "base/Names.h"
#include "ui/shell/Parts.h"

#include "app/projects/FolderSizes.h"
#include "app/projects/ProjectUsageStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Settings.h"
#include "core/agents/Pins.h"
#include "core/cloud/CloudStore.h"
#include "core/history/ProjectSessions.h"
#include "support/StandInBackend.h"
#include "support/app/AppFixture.h"
#include "support/ui/Screen.h"
#include "ui/kit/Text.h"
#include "ui/kit/TipPanel.h"
#include "ui/kit/Widgets.h"
#include "ui/sidebar/Count.h"
#include "ui/sidebar/NewSessionButton.h"
#include "ui/sidebar/PastSessionRow.h"
#include "ui/sidebar/PinnedRows.h"
#include "ui/sidebar/ProjectHeader.h"
#include "ui/sidebar/ProjectLoad.h"
#include "ui/sidebar/SessionRow.h"
#include "ui/sidebar/SessionTree.h"
#include "ui/sidebar/ToolSessions.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QTest>

namespace lumvane::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

// All the made-up sessions take their times from here, so 40 is newer than 20 whichever kind of
// session holds it.
QDateTime at(int seconds)
{
    return Dates::fromSeconds(seconds);
}

// The address is the name with "t-" before it, and the parent is given by name and gets the same
// prefix. The parent need not exist, which is how an orphan is made. The creation time is given in
// seconds and stored in milliseconds, so 40 becomes 40000.
RuntimeTerminal terminal(const QString& name, const QString& status, int created, std::optional<QString> parent = {},
                         const QString& tool = "claude")
{
    return {.address = "t-" + name,
            .name = name,
            .state = RuntimeTerminal::State::live,
            .status = AgentStatus{Word<AgentStatus::State>(status)},
            .labels = RuntimeTerminal::Labels{{"lumvane.tool", tool}},
            .createdMs = created * 1000.0,
            .parent = parent ? std::optional<QString>("t-" + *parent) : std::nullopt};
}

// Without a time for the status, only the start tells how recent the session is.
ClaudeSession outside(const QString& id, const QString& status, int started, std::optional<QDateTime> since = {})
{
    ClaudeSession session;
    session.sessionID = id;
    session.status = Word<ClaudeSession::Status>(status);
    session.startedAt = at(started);
    session.statusSince = since;
    return session;
}

PastSession past(const QString& id, int used, const QString& tool = "claude")
{
    return {id, tool, "About " + id, Paths::home(), at(used), {}};
}

// Writes each group as one line, the tool and then the ids of its sessions in order, such as
// "codex: p:other". In the ids t: stands before a terminal, s: before an outside session and p:
// before a past one. The roster has to know the terminals before they are grouped.
QStringList outline(const ProjectSessions& project, std::optional<QDateTime> since, const QSet<QString>& archived = {})
{
    AgentRoster roster;
    roster.replace(project.terminals);
    return Lists::mapped(ToolSessions::byTool(project, roster, archived, since), [](const ToolSessions& group) {
        // The conversion makes the lambda return a finished string, even where Qt joins strings
        // through an expression that refers to its parts.
        return QString(group.tool + ": " + Lists::mapped(group.sessions, &ListedSession::id).join(u' '));
    });
}

// As the pointer comes over the middle of the widget, whatever the pointer of the display does meanwhile.
void pointAt(QWidget* widget)
{
    const QPointF middle = widget->rect().center();
    QEnterEvent entered(middle, widget->mapTo(widget->window(), middle), widget->mapToGlobal(middle));
    // Sent and not posted, so the widget has handled it on return and its hover state can be read
    // at once.
    QApplication::sendEvent(widget, &entered);
}

TEST(ToolSessions, OrdersPinnedThenNewestThenPastUnderTheToolsTitles)
{
    // The pinned terminal leads although it is the oldest at 10. Then come "new" and "tie", both
    // at 40 with the terminal first, then "old" at 20, and the past session last in spite of its
    // 99. The child is left to its parent's row, while the orphan, whose parent isn't there, is
    // listed itself under its own tool.
    const ProjectSessions project{
        .terminals = {terminal("old", "idle", 20), terminal("pinned", "idle", 10), terminal("new", "idle", 40),
                      terminal("child", "idle", 50, "new"), terminal("orphan", "idle", 30, "gone", "agy")},
        .outside = {outside("tie", "idle", 40)},
        .past = {past("recent", 99), past("archived", 98), past("other", 5, "codex"), past("ten", 1, "tool10"),
                 past("nine", 1, "Tool9")},
    };
    // Toggled on a roster that is dropped at once, and still seen by the one in outline, so these
    // pins are not kept in the roster object.
    AgentRoster().togglePin(project.terminals[1]);
    Pins::toggle(Pins::terminal(project.terminals[0])); // to the sidebar's top, which leaves the project's order
    // Titles compare in the locale's order, case ignored and digits as characters.
    EXPECT_THAT(outline(project, {}, {"archived"}),
                ElementsAre("agy: t:t-orphan", "claude: t:t-pinned t:t-new s:tie t:t-old p:recent", "codex: p:other",
                            "tool10: p:ten", "Tool9: p:nine"));
}

TEST(ToolSessions, TheCutOffHidesOnlyWhatIsQuiet)
{
    // Created at 7 but with a status from 100 seconds, which is exactly the cut-off, so it stays.
    // Its place in the order still follows its creation.
    RuntimeTerminal reported = terminal("reported", "idle", 7);
    reported.statusMs = 100'000;
    const ProjectSessions project{
        .terminals = {terminal("working", "working", 9), terminal("quiet", "idle", 8), reported,
                      terminal("parent", "idle", 6), terminal("asks", "blocked", 5, "parent"),
                      terminal("grandparent", "idle", 4), terminal("middle", "idle", 3, "grandparent"),
                      terminal("asksToo", "blocked", 2, "middle")},
        .outside = {outside("busy", "busy", 1), outside("stale", "idle", 200, at(99))},
        .past = {past("exactly", 100), past("before", 99)},
    };
    // "parent" stays because its child is blocked, but "grandparent" goes, as only a direct child
    // counts. "stale" started at 200, yet its status dates from 99, and that decides. A past
    // session used at exactly 100 stays, and one at 99 goes.
    EXPECT_THAT(outline(project, at(100)), ElementsAre("claude: t:t-working t:t-reported t:t-parent s:busy p:exactly"));
    // A group that has lost all its sessions is dropped, title included.
    EXPECT_THAT(outline({.past = {past("before", 99)}}, at(100)), IsEmpty());
}

TEST(SessionTree, ListsEveryTerminalOnceEvenWhenParentsFormACircle)
{
    // "self" is its own parent, and x and y are each other's, so none of the three has a way up to
    // a root. Each becomes a root itself, and x keeps its child x1 but doesn't list y again.
    const SessionTree tree({terminal("a", "idle", 0), terminal("a1", "idle", 0, "a"), terminal("a2", "idle", 0, "a"),
                            terminal("a11", "idle", 0, "a1"), terminal("self", "idle", 0, "self"),
                            terminal("x", "idle", 0, "y"), terminal("y", "idle", 0, "x"),
                            terminal("x1", "idle", 0, "x")});
    QStringList lines;
    for (const RuntimeTerminal& root : tree.roots()) {
        for (const ListedSession& row : tree.rows(root))
            lines << QString(row.depth, u'>') + *row.terminal()->name;
    }
    EXPECT_THAT(lines, ElementsAre("a", ">a1", ">>a11", ">a2", "self", "x", ">x1", "y"));
}

TEST(SessionRow, WritesAgesShort)
{
    // Ages are cut down to the whole unit, so 3599 seconds are 59 minutes and one more makes an
    // hour. A time in the future reads as now, and days are the largest unit.
    const std::pair<int, const char*> ages[]{{-500, "now"}, {59, "now"},    {60, "1m"},    {3599, "59m"},
                                             {3600, "1h"},  {86399, "23h"}, {86400, "1d"}, {2000 * 86400, "2000d"}};
    for (const auto& [seconds, text] : ages)
        EXPECT_EQ(sidebarAge(at(0), at(seconds)), text);
}

// A light for a state that the colour tells, a badge with the word for any other, whatever the words say.
TEST(SessionRow, MarksTheStateByItsKindNotItsWord)
{
    struct Case {
        SessionRow::Content row;
        bool light;
    };
    // Grass gives a badge unless the row asks for a light, and coral gives a light without being
    // asked.
    const Case cases[]{
        {{.title = "a", .status = "Working", .color = Theme::grass}, false},
        {{.title = "b", .status = "Needs you", .color = Theme::gold}, false},
        {{.title = "c", .status = "Busy", .color = Theme::grass, .byLight = true}, true},
        {{.title = "d", .status = "Exited (1)", .color = Theme::coral}, true},
    };
    for (const auto& [row, light] : cases) {
        const Screen screen(make<SessionRow>(row, SessionRow::defaultInset, [] { }), {300, 40});
        EXPECT_EQ(Widgets::descendants<Count>(screen.window()).isEmpty(), light) << row.title.toStdString();
        EXPECT_EQ(screen.shows(row.status), !light) << row.title.toStdString();
    }
}

// The room between the right edge of one text and the left edge of another.
int roomBetween(const Text* left, const Text* right)
{
    // Measured in screen coordinates, as the two texts may have different parents. The result is
    // negative when they overlap.
    return right->mapToGlobal(QPoint()).x() - left->mapToGlobal(QPoint(left->width(), 0)).x();
}

// Compares with the whole text, even where it is drawn shortened. The first match is taken, and
// null means there is none.
const Text* textOf(const Screen& screen, const QString& text)
{
    const QList<Text*> texts = Widgets::descendants<Text>(screen.window());
    const auto found = std::ranges::find(texts, text, &Text::text);
    return found == texts.end() ? nullptr : *found;
}

// A long title gives way, and keeps the spacing, at least 4 points of flexible room and the spacing again from the
// detail.
TEST(SessionRow, KeepsALongTitleClearOfItsDetail)
{
    const QString title = "A title far too long to stand whole in a narrow sidebar row";
    const Screen row(
        make<SessionRow>(SessionRow::Content{.title = title, .detail = "Codex"}, SessionRow::defaultInset, [] { }),
        {240, 40});
    const QString path = "/srv/" + title;
    settings().sidebarPins.setValue({Pins::project(path)});
    AppModel model;
    const Screen pin(make<PinnedRows>(SessionAndWorkspaceNeeds{Parts::sessions(model), model.cloud()}), {240, 40});

    const std::tuple<const Screen*, QString, QString> cases[]{{&row, title, "Codex"}, {&pin, title, path}};
    for (const auto& [screen, left, right] : cases) {
        const Text* shortened = textOf(*screen, Names::shown(left));
        const Text* detail = textOf(*screen, right);
        ASSERT_TRUE(shortened && detail);
        // Without this the gap below would prove nothing, since a title that fits leaves whatever
        // room is over.
        EXPECT_TRUE(shortened->isElided());
        EXPECT_EQ(roomBetween(shortened, detail), 8 + 4 + 8) << right.toStdString();
    }
}

// The row on show is told to a screen reader as selected, any other as a plain button; either can be pressed.
TEST(SessionRow, TellsAScreenReaderWhetherItIsSelected)
{
    for (const bool selected : {false, true}) {
        int clicks = 0;
        const Screen screen(make<SessionRow>(SessionRow::Content{.title = "R&D", .selected = selected},
                                             SessionRow::defaultInset, [&] { ++clicks; }),
                            {300, 40});
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(screen.get("R&D"));
        ASSERT_NE(row, nullptr);
        // The ampersand has to reach the reader as part of the name, not as the mark of a shortcut
        // letter.
        EXPECT_EQ(row->text(QAccessible::Name), Names::shown("R&D"));
        EXPECT_EQ(row->state().selected, selected);
        EXPECT_FALSE(row->state().checked);
        ASSERT_NE(row->actionInterface(), nullptr);
        row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(clicks, 1);
    }
}

TEST(ProjectLoad, SaysWhatAProjectTakes)
{
    constexpr qint64 gigabyte = 1 << 30;
    // 200 per cent of one core is 25 per cent of 8. The memory is exactly a tenth of the
    // computer's, which is not yet heavy; with one byte less in the computer the share passes a
    // tenth, and the project is heavy.
    const ProjectLoad busy{{{200, gigabyte * 3 / 2}, 3, 12'300'000'000}, 15 * gigabyte, 8};
    EXPECT_EQ(busy.usageLine(), "RAM 1.5 GB · disk 12 GB · 3 wt");
    EXPECT_THAT(busy.usageHelp().split(u'\n'), IsSupersetOf({"CPU 25% of 8 cores", "3 worktrees"}));
    EXPECT_FALSE(busy.isHeavy());
    EXPECT_TRUE((ProjectLoad{busy.usage, busy.memoryBytes - 1, 8}.isHeavy()));
    // The second argument is the size of a gigabyte and so picks the steps: half of 2 to the power
    // of 30 is 512 MB in steps of 1024, and 770,000 bytes are 770 KB in steps of 1000.
    EXPECT_EQ(ProjectLoad::compact(gigabyte / 2, gigabyte), "512 MB");
    EXPECT_EQ(ProjectLoad::compact(770'000, 1'000'000'000), "770 KB");
    // Sizes read alike in the line, its tip and the project's page.
    const ProjectLoad small{{{1, 0}, 1, 184'000}, 15 * gigabyte, 8};
    // The line leaves out what says little: no memory in use, and a single worktree.
    EXPECT_EQ(small.usageLine(), "disk 184 KB");
    EXPECT_THAT(small.usageHelp().split(u'\n'), IsSupersetOf({"Storage 184 KB, Git data included"}));
    EXPECT_TRUE(small.usageHelp().startsWith("Memory 0 KB (0% of this computer)")) << small.usageHelp();

    // Nothing is measured yet, and the computer's memory and cores are given as 0, so the shares
    // must come out as 0 instead of dividing by zero.
    const ProjectLoad still{{{}, 1, {}}, 0, 0};
    EXPECT_EQ(still.usageLine(), "");
    EXPECT_TRUE(still.usageHelp().endsWith("CPU 0% of 0 cores\n1 worktree\nStorage measuring…, Git data included"));
}

TEST(ProjectHeader, CountsWhoNeedsYouAndWhoWorksOnlyWhileFolded)
{
    const ProjectSessions project{
        .path = "/p",
        .name = "p",
        .terminals = {terminal("asks", "blocked", 1), terminal("child", "error", 2, "asks"),
                      terminal("busy", "working", 3), terminal("quiet", "idle", 4), terminal("done", "done", 5)},
        .outside = {outside("waits", "waiting", 6), outside("runs", "shell", 7), outside("rests", "idle", 8)},
        .past = {past("old", 9)},
    };
    AgentRoster roster;
    roster.replace(project.terminals);
    // Three need you: the blocked terminal, its child with an error and the waiting outside
    // session. Two work: the busy terminal and the outside session in its shell. A child counts
    // like any other, and done, idle and past sessions count for nothing. With the project open,
    // both counts are left at their defaults.
    EXPECT_EQ(ProjectHeader::contentOf(project, roster, false), (ProjectHeader::Content{"/p", "p", false, 3, 2}));
    EXPECT_EQ(ProjectHeader::contentOf(project, roster, true), (ProjectHeader::Content{"/p", "p", true}));
}

// The header is one row high, shows only the selection's fill, and a project without a folder is never selected.
TEST(ProjectHeader, LightsOnlyWhenItsProjectIsShown)
{
    AppModel model;
    // Made before the screen, because the headers are given the store and it has to outlive them.
    FolderSizes sizes;
    const ProjectUsageStore usage(sizes);
    const auto header = [&](const QString& path, const QString& name) -> Child {
        return make<ProjectHeader>(Parts::sessions(model), ProjectHeader::Content{path, name}, usage);
    };
    const Screen screen(Column{header("/srv/shop", "shop"), header("", "loose")}.spacing(0), {260, 120});
    auto* shop = dynamic_cast<Clickable*>(screen.get("shop"));
    auto* loose = dynamic_cast<Clickable*>(screen.get("loose"));
    ASSERT_TRUE(shop && loose);
    EXPECT_EQ(Widgets::ancestor<ProjectHeader>(shop)->height(), 28);

    // Taken before the pointer arrives and compared pixel by pixel afterwards. The check on
    // hovering in between shows that the header did notice the pointer.
    const QImage still = shop->grab().toImage();
    pointAt(shop);
    ASSERT_TRUE(*shop->hovering());
    EXPECT_EQ(shop->grab().toImage(), still);

    // The empty path equals that of the loose header, which must still not count as shown.
    model.navigation().show(Selection::project(""));
    screen.texts();
    EXPECT_FALSE(loose->isChecked());
    model.navigation().show(Selection::project("/srv/shop"));
    EXPECT_TRUE(waitUntil([&] { return shop->isChecked(); }));
}

// The usage line's digits are all as wide as the widest, so that the line keeps its length as its figures change.
TEST(ProjectHeader, WritesItsUsageInDigitsOfOneWidth)
{
    const QString shop = makeRepository("shop");
    Files::write(shop + "/big", QByteArray(11'000'000, 'x'));
    FolderSizes sizes;
    ProjectUsageStore usage(sizes);
    usage.watch({shop});
    // The size is measured in the background, so the project may have an entry before its disk
    // figure is there.
    ASSERT_TRUE(waitUntil([&] { return usage.byProject(shop) && usage.byProject(shop)->disk; }));
    AppModel model;
    const Screen screen(make<ProjectHeader>(Parts::sessions(model), ProjectHeader::Content{shop, "shop"}, usage),
                        {260, 60});
    // As the project's page writes it: "11.1 MB".
    const QString written = "disk " + Format::fileSize(usage.byProject(shop)->disk.value_or(0));
    const Text* line = textOf(screen, written);
    ASSERT_NE(line, nullptr) << written;
    // The reference is the same line with an 8 for each digit, so "disk 11.1 MB" is held against
    // "disk 88.8 MB". The narrow ones would make the line shorter if each digit kept its own
    // width.
    Text eights(QString(written).replace(QRegularExpression("[0-9]"), "8"), TextStyle::caption);
    eights.equalDigits();
    EXPECT_EQ(line->sizeHint().width(), eights.sizeHint().width());
}

// Until the runtime is ready a past session can't be continued, and its row says what it would do.
TEST(PastSessionRow, WaitsForTheRuntimeAndStillSaysWhatItDoes)
{
    AppModel model;
    // Nothing has started a runtime for this model, and the row's disabled state depends on that.
    ASSERT_NE(model.runtime().phase(), RuntimeStore::Phase::ready);
    const Screen screen(make<PastSessionRow>(Parts::sessions(model), past("abc", 0), false), {300, 40});
    EXPECT_FALSE(screen.get("About abc")->isEnabled());
    pointAt(screen.get("About abc"));
    ASSERT_TRUE(waitUntil([] { return TipPanel::shared().isVisible(); }));
    EXPECT_THAT(visibleTexts(&TipPanel::shared()), Contains(QString("Continue this session")));
}

TEST(SessionList, KeepsUrgentRowsInSightAndOffersTheRest)
{
    AppModel model;
    const QList<RuntimeTerminal> all{terminal("first", "idle", 0), terminal("second", "idle", 0),
                                     terminal("third", "working", 0), terminal("fourth", "idle", 0)};
    // The helper belongs to "first" and isn't among the rows given to the list, only among its
    // terminals, so it has to appear through its parent.
    const QList<RuntimeTerminal> withChild = all + QList{terminal("helper", "idle", 0, "first", "codex")};
    model.runtime().replace(withChild);
    const auto rows = Lists::mapped(all, [](const RuntimeTerminal& each) { return ListedSession{each}; });
    const Screen screen(make<SessionList>(Parts::sessions(model), rows, withChild, 1));
    // The limit is one row. "first" fills it and brings its helper along, and "third" is added
    // because it works, which leaves "second" and "fourth" to be offered.
    EXPECT_THAT(screen.texts(), IsSupersetOf({"first", "helper", "Codex", "third", "Show 2 more"}));
    EXPECT_FALSE(screen.shows("second"));

    screen.click("Show 2 more");
    screen.click("fourth");
    EXPECT_TRUE(model.navigation().shows(Selection::terminal("t-fourth")));
    // The selected row stays in sight after folding, so only "second" is left to be offered.
    screen.click("Show fewer");
    EXPECT_THAT(screen.texts(), IsSupersetOf({"fourth", "Show 1 more"}));
}

TEST(AgentMenu, StopsALiveTerminalAndClearsAnEndedOne)
{
    AppFixture app;
    // The program only waits for input, so the terminal lives until it is stopped.
    const QString address = app.run("exec cat", "worker");
    const auto terminals = [&] { return app.model.runtime().agents(); };
    // Given to the list as functions and not as fixed lists, so that the rows follow the runtime
    // when the terminal ends and when it is cleared.
    const auto rows = [&] { return Lists::mapped(terminals(), [](const auto& each) { return ListedSession{each}; }); };
    const Screen screen(make<SessionList>(Parts::sessions(app.model), rows, terminals, 4));

    screen.openContextMenu("worker");
    EXPECT_THAT(Screen::menuTitles(), ElementsAre("Rename…", "Interrupt", "Show Changes", "Pin to Sidebar", "Stop"));
    Screen::choose("Stop");
    // The menu depends on the phase, so it may be opened again only after the end has arrived.
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::ended));

    screen.openContextMenu("worker");
    EXPECT_THAT(Screen::menuTitles(), ElementsAre("Rename…", "Start Again", "Show Changes", "Clear"));
    Screen::choose("Clear");
    EXPECT_TRUE(waitUntil([&] { return !screen.shows("worker"); }));
}

TEST(PinnedRows, ShowsWhatIsMissingAndMovesPastUnknownKinds)
{
    AppModel model;
    const QString agent = Pins::agent(Uuid::random());
    // A key is split at its first colon, so the path may hold another. "future:1" is of an unknown
    // kind: it gets no row, but it keeps its place among the keys.
    settings().sidebarPins.setValue({"project:/srv/a:b", "future:1", "terminal:t9@1", agent});
    const Screen screen(make<PinnedRows>(SessionAndWorkspaceNeeds{Parts::sessions(model), model.cloud()}));
    EXPECT_THAT(screen.texts(), IsSupersetOf({"a:b", "/srv/a:b", "Session not found", "Agent (sign in to see it)"}));
    // A missing row is dimmed as a whole, its highlight too.
    const auto opacityOf = [&](const QString& title) {
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(screen.get(title)->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    EXPECT_DOUBLE_EQ(opacityOf("Session not found"), 0.6);
    EXPECT_DOUBLE_EQ(opacityOf("a:b"), 1.0);

    screen.click("a:b");
    EXPECT_TRUE(model.navigation().shows(Selection::project("/srv/a:b")));
    screen.openContextMenu("a:b");
    EXPECT_THAT(Screen::menuTitles(), ElementsAre("Move Down", "Unpin from Sidebar"));
    // Takes the project below the key that has no row, which is why "future:1" comes first at the
    // end. The topmost row is offered no way up.
    Screen::choose("Move Down");
    screen.openContextMenu("Session not found");
    Screen::choose("Unpin from Sidebar");
    // The agent is last already, so this must change nothing.
    Pins::move(agent, 1);
    EXPECT_THAT(Pins::keys(), ElementsAre("future:1", "project:/srv/a:b", agent));
}

// A cloud pin names its record by the id in lower case, as pinning writes it; another spelling names nothing.
TEST(PinnedRows, FindsACloudRecordByItsIdAsPinned)
{
    StandInBackend backend;
    backend.use();
    AppModel model;
    await(model.cloud().signIn(StandInBackend::email, StandInBackend::password));
    ASSERT_FALSE(model.cloud().agents().isEmpty());
    const cloud::CloudAgent agent = model.cloud().agents().first();
    // The same agent pinned twice: as pinning writes it, and with its id in capitals. Only the
    // first finds the record.
    settings().sidebarPins.setValue({Pins::agent(agent.id), "agent:" + agent.id.lower().toUpper()});
    const Screen screen(make<PinnedRows>(SessionAndWorkspaceNeeds{Parts::sessions(model), model.cloud()}));
    EXPECT_THAT(screen.texts(), IsSupersetOf(QStringList{agent.name, "Agent not found"}));
}

TEST(PinnedRows, TwoClicksResumeAPastSessionOnceAndThePinFollowsIt)
{
    // With a terminal as its input the program turns into cat and stays alive; without one it ends
    // at once.
    scriptProgram("claude", "[ -t 0 ] && exec cat");
    AppFixture app;
    app.model.tools().importProjects({{.path = Paths::home(), .sessions = {past("abc", 0)}}});
    Pins::toggle(Pins::session("abc"));
    const Screen screen(make<PinnedRows>(SessionAndWorkspaceNeeds{Parts::sessions(app.model), app.model.cloud()}));
    ASSERT_TRUE(screen.shows("Continue"));

    QWidget* row = screen.get("About abc");
    // The second click follows at once, while the session started by the first may still be on its
    // way, and it must not start the conversation again.
    QTest::mouseClick(row, Qt::LeftButton);
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return app.model.navigation().selectedTerminal() && screen.shows("Idle"); }));
    app.run("exit"); // answered after any second start
    const auto agents = app.model.runtime().agents();
    EXPECT_EQ(std::ranges::count(agents, "abc", &RuntimeTerminal::conversationID), 1);
}

TEST(NewSessionButton, StartsTheOnlyToolAndAsksWhenThereAreMore)
{
    // In a terminal the program becomes cat, so the session stays open and the echo isn't reached.
    // Run without a terminal, it answers that it is logged in.
    const QByteArray tool = "[ -t 0 ] && exec cat; echo '{\"loggedIn\": true}'";
    scriptProgram("claude", tool);
    AppFixture app;
    const QString folder = makeRepository("shop");
    const Screen screen(make<NewSessionButton>(Parts::sessions(app.model), folder, "shop", true));
    // True once the terminal in view runs the given tool in the project's folder, so it also shows
    // that the new session was selected.
    const auto started = [&](const QString& id) {
        const auto selected = app.model.navigation().selectedTerminal();
        return selected && selected->tool() == id && selected->cwd == folder;
    };

    // A second click while the first one's session starts starts no other.
    await(app.model.tools().refresh());
    QWidget* button = screen.get("New session in shop");
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return started("claude"); }));

    // With a second tool found on refreshing, the button can no longer choose by itself and opens
    // the picker.
    scriptProgram("codex", tool);
    await(app.model.tools().refresh());
    screen.click("New session in shop");
    EXPECT_THAT(screen.texts(), Contains("Claude Code"));
    saveScreenshots(screen.window(), "tool-picker");
    screen.click("Codex");
    EXPECT_TRUE(waitUntil([&] { return started("codex"); }));
    EXPECT_FALSE(screen.shows("Claude Code"));
    const auto agents = app.model.runtime().agents();
    // Counted at the end, when a session from the second click would have had time to appear.
    EXPECT_EQ(std::ranges::count(agents, "claude", &RuntimeTerminal::tool), 1);
}

// The small button is a "+" of the pixel font, and the picker lines up its cards, with and without a note, on their
// middles.
TEST(NewSessionButton, IsAPixelPlusWhosePickerCentresItsCards)
{
    scriptProgram("claude", "[ -t 0 ] && exec cat; echo '{\"loggedIn\": true}'");
    // The folder makes the tool known although its program is missing, so the picker offers to
    // install it, beside a tool that can start.
    Files::makeFolder(inHome(".gemini/antigravity"));
    AppFixture app;
    await(app.model.tools().refresh());
    const Screen screen(make<NewSessionButton>(Parts::sessions(app.model), makeRepository("shop"), "shop", false));

    QWidget* button = screen.get("New session in shop");
    EXPECT_EQ(button->size(), QSize(24, 24));
    const QList<Text*> glyphs = Widgets::descendants<Text>(button);
    ASSERT_EQ(glyphs.size(), 1);
    EXPECT_EQ(glyphs.first()->text(), "+");
    // The pixel font draws sharp, so every pixel of the sign has the muted colour itself.
    const QImage drawn = glyphs.first()->grab().toImage();
    QSet<QRgb> inks;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            inks << drawn.pixel(x, y);
    }
    // Takes out the background, read from a corner that the sign doesn't reach. One colour must be
    // left, as smoothed edges would add blends of the two.
    inks.remove(drawn.pixel(0, 0));
    EXPECT_EQ(inks, QSet<QRgb>{Theme::muted.resolved().rgb()});

    screen.click("New session in shop");
    const auto middle = [&](const QString& name) {
        const QWidget* card = screen.get(name);
        return card->mapToGlobal(card->rect().center()).y();
    };
    EXPECT_EQ(middle("Claude Code"), middle("Install Antigravity"));

    // A card under the pointer takes the fill of a selected row.
    auto* card = dynamic_cast<Clickable*>(screen.get("Install Antigravity"));
    ASSERT_NE(card, nullptr);
    const QPoint top(card->width() / 2, 4);
    // Read before the pointer comes, so that the first check below can show that the fill changes
    // at all.
    const QRgb still = card->grab().toImage().pixel(top);
    pointAt(card);
    ASSERT_TRUE(*card->hovering());
    // A bare row of the same size, selected from the start, gives the colour to expect at the same
    // point.
    Clickable selected(Row{}, {});
    selected.selected(true).resize(card->size());
    EXPECT_NE(card->grab().toImage().pixel(top), still);
    EXPECT_EQ(card->grab().toImage().pixel(top), selected.grab().toImage().pixel(top));
    saveScreenshots(screen.window(), "tool-picker-install");
}

} // namespace
} // namespace lumvane::test
