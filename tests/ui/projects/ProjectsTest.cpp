/*
 * Checks the projects' pages from plain functions up to whole widgets. Texts, bar colours and the
 * worktree overview are worked out from values written in the test, while cards and figures are
 * laid out on a Screen. The progress card runs on the real time unless it is given a clock and
 * beats, which lets a test move time by hand. The naming of agents needs a running terminal and a
 * session record on disk, so that test waits until the model has read them.
 */
#include "app/projects/ProjectCleanups.h"
#include "app/projects/ProjectUsageStore.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "core/sessions/ClaudeSessions.h"
#include "core/worktrees/WorktreeInventory.h"
#include "support/Test.h"
#include "support/app/AppFixture.h"
#include "support/ui/Screen.h"
#include "ui/kit/Text.h"
#include "ui/kit/TipPanel.h"
#include "ui/projects/CleanupProgressCard.h"
#include "ui/projects/ProjectMetrics.h"
#include "ui/projects/ProjectText.h"
#include "ui/projects/WorktreesOverview.h"
#include "ui/projects/WorktreesView.h"
#include "ui/shell/Parts.h"

#include <QProcess>

#include <unistd.h>

namespace lumvane::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

TEST(ProjectText, ShortensRemotesAtTheirEndsOnly)
{
    // ".git" goes only from the end, so the one inside "me.github.io" stays, and "git@" only from
    // the start of the name, so "digit@" stays whole. The colon after the host becomes a slash for
    // github.com alone, and the ssh scheme is kept where https is dropped.
    const std::pair<QString, QString> cases[] = {
        {"https://github.com/me/me.github.io.git", "github.com/me/me.github.io"},
        {"git@github.com:me/shop.git", "github.com/me/shop"},
        {"git@example.org:me/shop", "example.org:me/shop"},
        {"ssh://git@example.org/shop.git", "ssh://example.org/shop"},
        {"digit@example.org:shop", "digit@example.org:shop"},
    };
    for (const auto& [address, shown] : cases)
        EXPECT_EQ(ProjectText::shortRemote(address), shown);
}

TEST(ProjectText, RoundsPercentages)
{
    // Only an exact zero reads 0%. A share below one reads <1%, even 0.99, which rounding would
    // make 1%, and a half goes up, so 2.5 reads 3%.
    EXPECT_THAT(Lists::mapped(QList{0.0, 0.99, 1.0, 2.5, 100.4}, ProjectText::percent),
                ElementsAre("0%", "<1%", "1%", "3%", "100%"));
}

TEST(CleanupProgressCard, ColoursItsBar)
{
    // Draws the bar as text: # is done, . is still to come, and O and o are the bright and the
    // other shade of the step under way.
    const auto bar = [](int done, int total, int tick) {
        QString cells;
        for (int index = 0; index < 10; ++index) {
            const Color color =
                CleanupProgressCard::cellColor({.title = {}, .done = done, .total = total}, tick, index, 10);
            cells += color == Theme::grassFill ? '#'
                : color == Theme::line         ? '.'
                : color == Theme::goldFill     ? 'O'
                                               : 'o';
        }
        return cells;
    };
    EXPECT_EQ(bar(0, 5, 0), "OO........");
    EXPECT_EQ(bar(1, 3, 2), "###oooo...");
    // With 1 of 3 done, a third of ten cells is 3.3, so three are filled. The step under way
    // reaches to two thirds, 6.7, which takes the four cells up to the seventh.
    EXPECT_EQ(bar(3, 3, 0), "##########");
    EXPECT_EQ(bar(0, 0, 0), "..........");
    // With a total of 0 there is no share to work out. A run of three cells travels over the bar
    // instead: it is out of sight at tick 0 and on the third to fifth cells at tick 18.
    EXPECT_EQ(bar(0, 0, 18), "..OOO.....");
}

TEST(CleanupProgressCard, CountsStepsAndTime)
{
    // One step of five is done, so the card speaks of the second, the one under way. The start
    // lies an hour back, to show that the minutes run on to 60 and don't turn into hours.
    const Live<ProjectCleanupStore::Work> work({"Removing worktrees", "old-search", 1, 5, Dates::now().addSecs(-3600)});
    Screen screen(Column{make<CleanupProgressCard>(work)}.padding(10), {700, 120});
    EXPECT_THAT(screen.texts(), ElementsAre("Removing worktrees · 2 of 5", testing::_, "old-search"));
    const QString first = screen.texts()[1];
    EXPECT_TRUE(first.startsWith("60:"));
    saveScreenshots(screen.window(), "cleanup-progress");
    // This card has no clock of its own from the test, so the real time has to move its text on.
    EXPECT_TRUE(waitUntil([&] { return screen.texts()[1] != first; }));
}

// A figure a little too wide for its tile shrinks to show whole; the commits figure keeps its size.
TEST(ProjectMetrics, AFigureShrinksToFitItsTileAndALongCaptionTakesASecondLine)
{
    AppFixture app;
    const QString path = inHome("notes");
    Files::makeFolder(path);
    ASSERT_EQ(QProcess::execute("git", {"init", "-q", path}), 0);
    ProjectUsageStore usage(app.model.folderSizes());
    usage.watch({path});
    // The size on disk is measured in the background. The width of the screen below is worked out
    // from its text, so the test can't go on without it.
    ASSERT_TRUE(waitUntil([&] { return usage.byProject(path) && usage.byProject(path)->disk; }));
    QObject page;
    const ProjectCleanupStore& cleanup = app.model.cleanups().open(path, "notes", &page);

    const QString storage = ProjectText::size(*usage.byProject(path)->disk);
    // The width is taken from the text itself, as the measured size may differ from run to run. If
    // it needs 100, a tile is 85 + 24 = 109 wide and the screen 4 * 109 + 30 = 466.
    const int needed = int(QFontMetricsF(Theme::font(20, QFont::DemiBold)).horizontalAdvance(storage));
    // Four tiles 10 apart, each padded 12: the figure has 85 % of the room that it needs at its full size.
    Screen screen(make<ProjectMetrics>(path, usage, cleanup), {4 * (needed * 85 / 100 + 24) + 30, 200});
    Text* figure = dynamic_cast<Text*>(screen.get(storage));
    ASSERT_NE(figure, nullptr);
    // Both checks are needed: the figure isn't cut short, and what it shows is the whole text, so
    // it must have shrunk.
    EXPECT_FALSE(figure->isElided()) << figure->shownText().toStdString();
    EXPECT_EQ(figure->shownText(), storage);

    // Too long for its tile on the narrowest page, the caption wraps whole rather than being cut.
    constexpr int narrowestPage = 560;
    screen.window()->resize(narrowestPage, 200);
    settle();
    const QString docker = "This project's containers and data";
    const auto* caption = dynamic_cast<const Text*>(screen.get(docker));
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(caption->isElided());
    // More than one and a half lines high means that the caption takes at least two.
    EXPECT_GT(caption->height(), caption->fontMetrics().height() * 3 / 2);
}

// The running time is read again every 0.16 s, so a new second shows within that.
TEST(CleanupProgressCard, ShowsANewSecondWithinABeat)
{
    BeatClock beats;
    const QDateTime started = Dates::now();
    QDateTime now = started;
    const Live<ProjectCleanupStore::Work> work({"Removing worktrees", "", 0, 1, started});
    // The clock reads the test's own variable by reference, so moving `now` on is enough to change
    // the time, but the card reads it again only when a beat comes.
    Screen screen(Column{make<CleanupProgressCard>(work, [&] { return now; }, beats)}.padding(10), {700, 120});
    ASSERT_THAT(screen.texts(), Contains("0:00"));
    now = started.addSecs(1);
    beats.advance(160ms);
    EXPECT_THAT(screen.texts(), Contains("0:01"));
}

TEST(WorktreesOverview, PlacesProcessesInTheInnermostWorktreeAndOrdersTheRestBySize)
{
    using Worktree = WorktreesOverview::Worktree;
    const WorktreeRepo shop{"/shop", "/shop/.git", {{"/shop", "main"}, {"/shop/inner", "fix"}, {"/new"}, {"/big"}}};
    LocalUsage usage;
    // The first agent is inside both /shop and /shop/inner and belongs to the inner one.
    // "/shopping" begins with the same letters as /shop but isn't inside it, so the second agent
    // stays outside, as does the third, which has no folder.
    usage.agents = {{.id = 1, .directory = "/shop/inner/src"}, {.id = 2, .directory = "/shopping"}, {.id = 3}};
    usage.servers = {{.id = 4, .directory = "/shop/inner"}, {.id = 5, .directory = "/elsewhere"}};

    // Sizes are known for two of the idle worktrees, 900 and 1. /new has none and comes last.
    const auto overview = WorktreesOverview::make({shop}, usage, {{"/shop", {1, {}}}, {"/big", {900, {}}}});
    EXPECT_THAT(Lists::mapped(overview.repositories[0].active, &Worktree::id), ElementsAre("/shop/inner"));
    EXPECT_THAT(Lists::mapped(overview.repositories[0].idle, &Worktree::id), ElementsAre("/big", "/shop", "/new"));
    EXPECT_THAT(Lists::mapped(overview.outsideAgents, &AgentProcess::id), ElementsAre(2, 3));
    // A server outside the worktrees is left out altogether, unlike an agent, which is listed as
    // outside.
    EXPECT_THAT(Lists::mapped(overview.servers, &LocalServer::id), ElementsAre(4));
    EXPECT_EQ(overview.serverPlaces[4].label, "shop · fix");
}

// Worktrees that use memory go first by that alone: equal memory keeps git's order, whatever their sizes on disk.
TEST(WorktreesOverview, RanksWorktreesThatUseMemoryByMemoryAlone)
{
    using Worktree = WorktreesOverview::Worktree;
    const WorktreeRepo shop{"/shop", "/shop/.git", {{"/shop", "main"}, {"/a", "a"}, {"/b", "b"}, {"/c", "c"}}};
    LocalUsage usage;
    usage.rows = {{11, {.bytes = 100, .directory = "/a"}},
                  {12, {.bytes = 100, .directory = "/b"}},
                  {13, {.bytes = 1, .directory = "/c"}}};
    usage.agents = {{.id = 11, .directory = "/a"}, {.id = 12, .directory = "/b"}, {.id = 13, .directory = "/c"}};

    // /b is given a size and /a none, so a tie broken by size would put /b first. /shop is by far
    // the largest but has no process, so it isn't among the active ones at all.
    const FolderSizes::Measurements sizes{{"/b", {5'000, {}}}, {"/shop", {900'000'000'000, {}}}};
    const auto overview = WorktreesOverview::make({shop}, usage, sizes);
    EXPECT_THAT(Lists::mapped(overview.repositories[0].active, &Worktree::id), ElementsAre("/a", "/b", "/c"));
}

// An agent's process goes by its terminal's own name, or by its session's name, whatever the title given to either.
TEST(WorktreesView, NamesAnAgentByItsTerminalOrItsSession)
{
    AppFixture app;
    AppModel& model = app.model;
    const QString address = app.run("cat", "claude");
    await(model.runtime().label(address, {{"lumvane.tool", "claude"}, {"lumvane.task", "plan"}}));
    // The terminal's folder and its label are reported some time after it starts, and the lines
    // below need both.
    ASSERT_TRUE(waitUntil([&] {
        const auto terminal = model.runtime().terminal(address);
        return terminal && terminal->cwd && terminal->label("lumvane.task");
    }));
    const AgentProcess inTerminal{
        .id = 1, .tool = "claude", .directory = WorktreeInventory::canonical(*model.runtime().terminal(address)->cwd)};
    const WorktreesView::Owner terminal = WorktreesView::owner(inTerminal, {inTerminal}, Parts::worktrees(model));
    // The terminal is labelled with the task "plan", yet its own name is what counts.
    EXPECT_EQ(terminal.title, "claude");
    EXPECT_EQ(terminal.page, Selection::terminal(address));

    // The record names this test's own process, so that it belongs to a process that is running
    // and matches the id of `outside` below.
    const QJsonObject record{
        {"pid", ::getpid()}, {"sessionId", "s1"}, {"tool", "codex"}, {"cwd", inHome("project-8f")}};
    Files::write(ClaudeSessions::codexDirectory() + "/s1.json", Json::compact(record));
    // The comma makes each try poll first and then look: without the poll the store would not read
    // the new file.
    ASSERT_TRUE(waitUntil([&] { return await(model.local().poll()), model.local().session("s1").has_value(); }));
    model.tools().rename("s1", "Tax");
    const AgentProcess outside{.id = ::getpid(), .tool = "codex", .directory = inHome("project-8f")};
    const WorktreesView::Owner session = WorktreesView::owner(outside, {outside}, Parts::worktrees(model));
    EXPECT_EQ(session.title, "project-8f");
    EXPECT_EQ(session.page, Selection::claudeSession("s1"));
}

} // namespace
} // namespace lumvane::test
