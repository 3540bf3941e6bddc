/*
 * Tests how folder sizes and passes over the processes are taken once and shared by the pages that
 * show them. FolderSizes runs its measures in turn and keeps the results, ProjectUsageStore tells
 * a project's disk use, and WorktreesStore shows sizes beside the servers that run in the
 * worktrees. Semaphores hold back a turn or a measure so that a test can look at the state in
 * between. The count of passes and the time for which one is reused belong to LocalUsage as a
 * whole, not to a store, so they carry over from test to test.
 */
#include "app/projects/FolderSizes.h"

#include "app/projects/ProjectCleanups.h"
#include "app/projects/ProjectUsageStore.h"
#include "app/projects/WorktreesStore.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Settings.h"
#include "core/worktrees/WorktreeInventory.h"
#include "platform/SystemLoad.h"
#include "support/TerminalProcess.h"
#include "support/Test.h"
#include "support/app/AppFixture.h"

#include <QScopeGuard>
#include <QSemaphore>

namespace lumvane::test {
using namespace Qt::StringLiterals;
namespace {

constexpr qint64 megabyte = 1'000'000;

TEST(FolderSizes, MeasuresOneFolderAtATimeAndEachOnceInHalfAnHour)
{
    const QString folder = makeRepository("shop");
    const WorktreeRepo repo = WorktreeInventory::repositories({folder}).first();
    QDateTime now = Dates::now();
    // The clock reads the test's own variable, so moving now ages the measurements without
    // waiting.
    FolderSizes sizes([&] { return now; });

    QSemaphore gate;
    const CancelToken left;
    // Holds the turn until the gate opens, so what is asked for next has to queue behind it.
    auto slow = sizes.inTurn([&] { gate.acquire(); }, {});
    launch(sizes.inTurn([] { ADD_FAILURE() << "Its page has closed."; }, left));
    auto waiting = sizes.measure(repo, folder, {});
    // Cancelled while still queued, the middle entry must neither run nor hold up the measure
    // behind it.
    left.cancel();
    EXPECT_FALSE(waitUntil([&] { return waiting.isReady(); }, 300ms));
    gate.release();
    ASSERT_TRUE(await(std::move(waiting)));

    Files::write(folder + "/big", QByteArray(megabyte, 'x'));
    // At 29 minutes the earlier size still stands and the new megabyte doesn't show; 2 minutes
    // later, at 31, the half hour is over and the folder is measured anew.
    now = now.addSecs(29 * 60);
    await(sizes.measure(repo, folder, {}));
    EXPECT_LT(sizes.bytes(folder), megabyte);
    now = now.addSecs(2 * 60);
    await(sizes.measure(repo, folder, {}));
    EXPECT_GE(sizes.bytes(folder), megabyte);
    EXPECT_FALSE(await(sizes.measure(repo, inHome("gone"), {})));
}

TEST(ProjectUsageStore, CountsNoByteTwice)
{
    const QString shop = makeRepository("shop");
    // This worktree lies inside the project's own folder, so its files could be counted once with
    // that folder and once more as a worktree's.
    git(shop, {"worktree", "add", "-q", shop + "/.claude/worktrees/fix"});
    Files::write(shop + "/.claude/worktrees/fix/big", QByteArray(megabyte, 'x'));
    Files::write(shop + "/.git/big", QByteArray(megabyte, 'x'));
    Files::makeFolder(inHome("plain"));

    FolderSizes sizes;
    ProjectUsageStore store(sizes);
    store.watch({shop, inHome("plain")});
    ASSERT_TRUE(waitUntil([&] { return store.byProject(shop) && store.byProject(shop)->disk; }));
    EXPECT_EQ(store.byProject(shop)->worktrees, 2);
    // Two files of a megabyte each give 2, as the division drops the small rest; counting the
    // worktree's file twice would give 3.
    EXPECT_EQ(*store.byProject(shop)->disk / megabyte, 2);
    EXPECT_EQ(store.byProject(inHome("plain")), ProjectUsageStore::Usage());

    store.watch({});
    EXPECT_TRUE(waitUntil([&] { return !store.byProject(shop); }));
}

TEST(ProjectUsageStore, KnowsTheComputersMemoryAndCoresBeforeItsFirstPass)
{
    FolderSizes sizes;
    const ProjectUsageStore store(sizes);
    EXPECT_EQ(store.memoryBytes(), SystemLoad::memoryBytes());
    EXPECT_EQ(store.cores(), SystemLoad::cores());
}

// The page starts from the sizes known when it opens, and from then on shows only what it measures itself.
TEST(WorktreesStore, StartsFromTheSizesKnownWhenItOpensAndKeepsThemThroughARefresh)
{
    AppFixture app;
    FolderSizes& sizes = app.model.folderSizes();
    const QString shop = makeRepository("shop");
    const QString docs = makeRepository("docs");
    const auto measure = [&](const QString& folder) {
        await(sizes.measure(WorktreeInventory::repositories({folder}).first(), folder, {}));
    };
    measure(shop);
    WorktreesStore store(app.model.local(), sizes);
    ASSERT_TRUE(store.sizes().contains(shop));
    measure(docs);
    EXPECT_FALSE(store.sizes().contains(docs)) << "measured elsewhere after the page opened";

    // By code point: a character beyond U+FFFF after one below it, though its first UTF-16 unit is smaller.
    const QString wide = inHome(u"plain\uFF5E"_s);
    // In UTF-16 this name differs from wide first at 0xD83D, which is below 0xFF5E, so a plain
    // QString comparison would put it before wide.
    const QString beyond = inHome(u"plain\U0001F600"_s);
    for (const QString& path : {shop, beyond, inHome("plain"), wide, shop})
        store.addRepository(path);
    EXPECT_THAT(store.addedPaths(), testing::ElementsAre(inHome("plain"), wide, beyond, shop));
    // The reading of the added folders, which may come after one that the store began with.
    ASSERT_TRUE(waitUntil([&] { return store.repos().size() == 4; }));
    // A folder that isn't a repository is listed with its path alone, in the same order as in
    // addedPaths.
    EXPECT_EQ(store.repos().value(0), WorktreeRepo{inHome("plain")});
    EXPECT_EQ(store.repos().value(1), WorktreeRepo{wide});

    Files::write(shop + "/big", QByteArray(megabyte, 'x'));
    store.refresh();
    // Looked at straight after refresh, with no wait between: the old size has to stay until the
    // new one replaces it.
    EXPECT_TRUE(store.sizes().contains(shop) && store.measuring());
    EXPECT_TRUE(waitUntil([&] { return store.sizes()[shop].bytes >= megabyte; }));
}

TEST(WorktreesStore, AFolderMeasuredElsewhereBeforeItsTurnShowsThatSizeRatherThanNone)
{
    AppFixture app;
    FolderSizes& sizes = app.model.folderSizes();
    const QString shop = makeRepository("shop");
    WorktreesStore store(app.model.local(), sizes);
    store.addRepository(shop);
    // Asked for outside the store, this measure may be done before the store's own turn for shop
    // comes, and the store must then take over its result.
    await(sizes.measure(WorktreeInventory::repositories({shop}).first(), shop, {}));
    ASSERT_TRUE(waitUntil([&] { return store.checked() && !store.measuring(); }));
    EXPECT_EQ(store.sizes().value(shop), sizes.measured().value(shop));
    EXPECT_FALSE(store.failed(shop));
}

// The project pages and the worktrees page that open together find what runs from one pass over the processes.
TEST(WorktreesStore, SharesOnePassOverTheProcessesWithTheProjectPages)
{
    AppFixture app;
    FolderSizes& sizes = app.model.folderSizes();
    const QString shop = makeRepository("shop");
    const QString docs = makeRepository("docs");
    settings().worktreeRepositoryPaths.setValue({shop, docs});
    // However slowly a busy computer gets from one store's pass to the next.
    LocalUsage::reusePassesFor(1h);
    const int before = LocalUsage::passesTaken();

    WorktreesStore worktrees(app.model.local(), sizes);
    ProjectUsageStore usage(sizes);
    usage.watch({shop, docs});
    ProjectCleanups cleanups(sizes);
    QObject page;
    const QList<ProjectCleanupStore*> checkouts{&cleanups.open(shop, "shop", &page),
                                                &cleanups.open(docs, "docs", &page)};
    // Each store has to be through with the processes before the passes are counted, or a late one
    // would be missed.
    ASSERT_TRUE(waitUntil([&] {
        return worktrees.usage() && worktrees.usage()->measured && usage.byProject(shop) && usage.byProject(docs)
            && std::ranges::all_of(checkouts, &ProjectCleanupStore::scanned);
    }));
    // None at all is fine too: within the hour a pass taken earlier may serve again.
    EXPECT_LE(LocalUsage::passesTaken() - before, 1);
}

// A Refresh reads the processes again, however recently another page read them.
TEST(WorktreesStore, ARefreshTakesItsOwnPassOverTheProcesses)
{
    AppFixture app;
    settings().worktreeRepositoryPaths.setValue({makeRepository("shop")});
    LocalUsage::reusePassesFor(1h);
    // The reuse time outlasts this test, so it is set back for those that follow.
    const auto restored = qScopeGuard([] { LocalUsage::reusePassesFor(2s); });
    WorktreesStore store(app.model.local(), app.model.folderSizes());
    ASSERT_TRUE(waitUntil([&] { return store.usage() && store.usage()->measured; }));

    const int before = LocalUsage::passesTaken();
    store.refresh();
    EXPECT_TRUE(waitUntil([&] { return LocalUsage::passesTaken() > before; }));
}

// Finding what runs is quick and measuring what it costs isn't, so the servers show before their figures are in.
TEST(WorktreesStore, ShowsTheServersOfItsWorktreesBeforeWhatTheyCostIsMeasured)
{
    AppFixture app;
    const QString shop = makeRepository("shop");
    // exec puts the server in the shell's place, port 0 lets the system choose a free one, and -u
    // sends the line waited for below without buffering.
    TerminalProcess server("cd " + shop.toUtf8() + " && exec python3 -u -m http.server --bind 127.0.0.1 0");
    ASSERT_TRUE(server.waitForOutput("/) ..."));
    settings().worktreeRepositoryPaths.setValue({shop});

    // A measure still waiting when the test ends goes on after it, with what it holds.
    const auto measuring = std::make_shared<QSemaphore>();
    // The lambda holds its own share of the semaphore, as slowly does, so it doesn't matter which
    // of the test's variables goes first.
    const auto opened = qScopeGuard([=] { measuring->release(100); });
    const LocalUsage::Meter meter = LocalUsage::processMeter();
    // Only the processor reading waits for a permit; the reading of bytes is passed on as it is.
    const auto slowly = [measuring, cpu = meter.cpu] {
        measuring->acquire();
        return cpu();
    };
    WorktreesStore store(app.model.local(), app.model.folderSizes(), {slowly, meter.bytes});
    // Finds nothing until the store knows both the server and, among the first repository's
    // entries, the worktree that its directory lies in.
    const auto shown = [&] {
        const auto usage = store.usage().value_or(LocalUsage());
        const QStringList worktrees = Lists::mapped(store.repos().value(0).entries, &WorktreeEntry::path);
        return Lists::first(usage.servers, [&](const LocalServer& each) {
            return LocalUsage::folder(each.directory, worktrees).has_value();
        });
    };
    ASSERT_TRUE(waitUntil([&] { return store.checked() && shown(); }));
    EXPECT_FALSE(store.usage()->measured);
    EXPECT_EQ(shown()->bytes, 0);

    // One permit lets one reading through. The next waits again, and the repository added below
    // has to show all the same.
    measuring->release();
    ASSERT_TRUE(waitUntil([&] { return store.usage()->measured; }));
    EXPECT_GT(shown()->bytes, 1 << 20);

    // A repository added later doesn't wait for the next measure either.
    store.addRepository(makeRepository("docs"));
    EXPECT_TRUE(waitUntil([&] { return store.repos().size() == 2; }));
}

} // namespace
} // namespace lumvane::test
