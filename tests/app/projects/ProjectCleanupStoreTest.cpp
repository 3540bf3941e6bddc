/*
 * Runs the cleanups of ProjectCleanupStore on a cluttered repository with a scripted docker, and
 * checks what goes, what stays and what the user is told. A typical test opens the store for a
 * path, picks items from its scan, changes something behind its back and awaits a cleanup. Then
 * done holds the sentence on what was freed, error holds what went wrong, and the recorded docker
 * commands show what was asked for. ProjectCleanups hands out the stores and keeps one going while
 * its cleanup runs, even after its page has closed.
 */
#include "app/projects/FolderSizes.h"
#include "app/projects/ProjectCleanups.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Watch.h"
#include "core/worktrees/WorktreeInventory.h"
#include "support/TerminalProcess.h"
#include "support/Test.h"
#include "support/app/ClutteredProject.h"

#include <QSemaphore>

namespace lumvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using DockerState = ProjectCleanupStore::DockerState;

struct ProjectCleanup : testing::Test, ClutteredProject {
    ProjectCleanupStore& open(const QString& path)
    {
        // Replacing the QObject closes the page opened before, so a test has one page at a time.
        // The wait below ends once Docker's state is known, whether it runs or not.
        page.emplace();
        ProjectCleanupStore& store = cleanups.open(path, "shop", &*page);
        EXPECT_TRUE(waitUntil([&] { return store.docker() != DockerState::checking; }));
        return store;
    }

    static QList<WorktreeHealth> pick(const ProjectCleanupStore& store, const QStringList& paths)
    {
        // Gives copies in the order of paths, which don't follow later scans, much like a list
        // that the user has confirmed. Each path must be among the store's worktrees.
        return Lists::mapped(paths, [&](const QString& path) {
            return Lists::find(store.worktrees(), &WorktreeHealth::path, path).value();
        });
    }

    // Without the time that it took.
    static QString summary(const ProjectCleanupStore& store)
    {
        // Cuts at the first " in ", and the final dot goes with the time: "Freed 100 MB in 1 s."
        // gives "Freed 100 MB", while a sentence without a time keeps its dot.
        return store.done.value().value_or("").section(" in ", 0, 0);
    }

    // The spaces pick out the rm subcommands: "image rm -- sha256:a2" is in, "builder prune" is
    // out.
    QStringList removals() { return docker.takeCommands().filter(" rm "); }

    // The order counts: cleanups is built with sizes, and page, destroyed first, closes before
    // either goes.
    FolderSizes sizes;
    ProjectCleanups cleanups{sizes};
    std::optional<QObject> page;
};

TEST_F(ProjectCleanup, RemovesOnlyWhatMayGoAndCountsOnlyThat)
{
    const QString used = addWorktree("used");
    const QString broken = addWorktree("broken");
    const QString changed = addWorktree("changed");
    // Git can't read such an index, so the worktree's state can't be told and it has to stay.
    Files::write(repository + "/.git/worktrees/broken/index", "garbage");
    Files::removeTree(locked);
    scriptProgram("claude", "echo started; read line");
    TerminalProcess agent("cd " + used.toUtf8() + " && exec claude");
    ASSERT_TRUE(agent.waitForOutput("started"));

    ProjectCleanupStore& store = open(repository);
    EXPECT_THAT(Lists::mapped(store.ready(Dates::now()), &WorktreeHealth::path),
                testing::UnorderedElementsAre(old, changed));
    // Gives old a known size, so that the last check can tell that its removal made sizes forget
    // it.
    ASSERT_TRUE(await(sizes.measure(*store.repo(), old, {})));

    // Seven are confirmed, but only old and dirty go. The repository itself, the one in use, the
    // broken, the locked and the changed one stay, which are the 5 counted below.
    const auto confirmed = pick(store, {repository, used, broken, locked, changed, old, dirty});
    // Written after confirmed was copied, so the removal has to look again to notice the file.
    Files::write(changed + "/late.txt", "written after the question");
    await(store.remove(confirmed, true));

    EXPECT_THAT(summary(store).toStdString(), testing::MatchesRegex("Freed 3.. KB from 2 worktrees"));
    EXPECT_EQ(store.error.value(), "changed: ~/trees/changed was kept: late.txt changed since it was checked.");
    EXPECT_THAT(Files::list(inHome("trees")), ElementsAre("broken", "changed", "used"));
    EXPECT_EQ(git(repository, {"branch", "--list", "old-search"}), "");
    EXPECT_EQ(store.worktrees().size(), 5);
    EXPECT_EQ(sizes.bytes(old), std::nullopt);
}

// The page lists the worktrees while the measures of folders wait behind one that is long about it; the measures of
// build files keep their turn among them.
TEST_F(ProjectCleanup, ListsTheWorktreesWhileTheMeasuresOfFoldersWait)
{
    QSemaphore gate;
    auto slow = sizes.inTurn([&] { gate.acquire(); }, {});
    const WorktreeRepo repo = WorktreeInventory::repositories({repository}).first();
    std::vector<Task<std::optional<FolderSizes::Measurement>>> waiting;
    for (const QString& folder : FolderSizes::folders(repo))
        waiting.push_back(sizes.measure(repo, folder, {}));

    const ProjectCleanupStore& store = open(repository);
    EXPECT_EQ(store.worktrees().size(), 4);
    // Still empty, as the measure of build files waits for its turn like the rest.
    EXPECT_EQ(store.buildFiles(old), ProjectCleanupStore::BuildFiles());
    EXPECT_TRUE(std::ranges::none_of(waiting, [](const auto& measure) { return measure.isReady(); }));

    gate.release();
    await(std::move(slow));
    for (auto& measure : waiting)
        EXPECT_TRUE(await(std::move(measure)));
    EXPECT_TRUE(waitUntil([&] { return store.buildFiles(old).bytes > 0; }));
}

TEST_F(ProjectCleanup, ACleanupThatSkippedEverythingTellsNoTimeAndShowsNoProgress)
{
    ProjectCleanupStore& store = open(repository);
    bool progressed = false;
    QObject watching;
    // progressed stays true once set, so progress that is over before the cleanup ends is caught
    // as well.
    watch(&watching, [&] { progressed = progressed || store.work(); });
    const auto nothing = QList<WorktreeHealth>();
    const std::pair<std::function<Task<>()>, QString> cleanups[] = {
        {[&] { return store.remove(nothing, false); }, "Freed 0 KB from 0 worktrees."},
        {[&] { return store.remove(pick(store, {repository, locked}), false); }, "Freed 0 KB from 0 worktrees."},
        {[&] { return store.clearBuildFolders(nothing); }, "Freed 0 KB from build files."},
        {[&] { return store.clearBuildFolders(pick(store, {repository, locked})); }, "Freed 0 KB from build files."},
    };
    for (const auto& [cleanup, summary] : cleanups) {
        store.done = std::nullopt;
        await(cleanup());
        EXPECT_EQ(store.done.value(), summary);
        EXPECT_FALSE(progressed) << summary.toStdString();
    }
}

TEST_F(ProjectCleanup, SparesAWorktreeThatCameIntoUseSinceTheScan)
{
    ProjectCleanupStore& store = open(repository);
    // Without build files found first, clearing might leave them alone for that reason and not
    // because of the agent.
    ASSERT_TRUE(waitUntil([&] { return store.buildFiles(old).bytes > 0; }));
    scriptProgram("claude", "echo started; read line");
    TerminalProcess agent("cd " + old.toUtf8() + " && exec claude");
    ASSERT_TRUE(agent.waitForOutput("started"));

    // The picks come from the scan made before the agent began, so both cleanups must look for
    // running programs themselves.
    await(store.clearBuildFolders(pick(store, {old})));
    await(store.remove(pick(store, {old}), true));
    EXPECT_TRUE(Files::exists(old + "/node_modules/left-pad/index.js"));
    EXPECT_EQ(store.error.value(), "old-search: ~/trees/old-search was left as it is: it is in use now.");
    EXPECT_EQ(summary(store), "Freed 0 KB from 0 worktrees") << "a cleanup in which every item failed says so too";
}

TEST_F(ProjectCleanup, AShellOrAnOpenFileKeepsAWorktreeInUse)
{
    const QString shell = addWorktree("shell");
    const QString editor = addWorktree("editor");
    ProjectCleanupStore& store = open(repository);
    const auto confirmed = pick(store, {shell, editor});
    // read is built into the shell, which therefore stays alive itself, with the worktree as its
    // directory.
    TerminalProcess inShell("cd '" + shell.toUtf8() + "' && echo started && read line");
    // Descriptor 3 stays open after the move to /, so the open file alone ties this process to the
    // worktree.
    TerminalProcess holding("exec 3<'" + editor.toUtf8()
                            + "/supabase/config.toml' && cd / && echo started && read line");
    ASSERT_TRUE(inShell.waitForOutput("started") && holding.waitForOutput("started"));

    await(store.remove(confirmed, false));
    EXPECT_EQ(store.error.value(),
              "shell: ~/trees/shell was left as it is: it is in use now.\n"
              "editor: ~/trees/editor was left as it is: it is in use now.");
    EXPECT_TRUE(Files::exists(shell) && Files::exists(editor));
    EXPECT_TRUE(store.inUse(shell) && store.inUse(editor));
    EXPECT_THAT(Lists::mapped(store.ready(Dates::now()), &WorktreeHealth::path), ElementsAre(old));
}

TEST_F(ProjectCleanup, ClearingLeavesTheBuildFilesOfAWorktreeInside)
{
    // inner is a worktree of its own within old's folder, so a search for old's build folders
    // comes past its node_modules too.
    git(repository, {"worktree", "add", "-q", "-b", "inner", old + "/inner"});
    Files::write(old + "/inner/node_modules/kept.js", "kept");
    ProjectCleanupStore& store = open(repository);
    ASSERT_TRUE(waitUntil([&] { return store.buildFiles(old).bytes > 0; }));

    await(store.clearBuildFolders(pick(store, {old})));
    EXPECT_FALSE(Files::exists(old + "/node_modules"));
    EXPECT_TRUE(Files::exists(old + "/inner/node_modules/kept.js"));
    EXPECT_EQ(store.buildFiles(old), ProjectCleanupStore::BuildFiles());
}

TEST_F(ProjectCleanup, GoesOnAfterItsPageClosesAndStaysTheOnlyOne)
{
    QString notice;
    cleanups.onNotice = [&](const QString& text) { notice = text; };
    docker.fail("container rm --force -- c1", "busy\n");
    ProjectCleanupStore& store = open(repository);
    auto removal = store.remove(store.stacks(), false);
    // Closes the page while the removal is under way; the store has to live on until it ends.
    page.reset();

    ProjectCleanupStore& again = open(repository);
    ASSERT_TRUE(again.busy());
    // Asked of a busy store, this adds no command: the list below has a single volume rm, after
    // the two containers. The first of these failed without stopping the rest.
    await(again.removeVolumes(again.disk()->volumes));
    page.reset();
    await(std::move(removal));

    EXPECT_THAT(removals(),
                ElementsAre("container rm --force -- c1", "container rm --force -- c2", "volume rm -- shop-old_data"));
    EXPECT_EQ(summary(store), "Freed 110 MB from 1 Docker stack");
    // With no page left to show it, the error goes out as a notice, led by the name given to open
    // and without docker's line break.
    EXPECT_EQ(notice, "shop: busy");
    EXPECT_EQ(open(repository).done.value(), std::nullopt);
}

TEST_F(ProjectCleanup, KeepsTheImageOfAContainerThatStayed)
{
    // c3 stays, so no removal of its image is even tried: a2 is the only image to go, and one
    // container is counted.
    docker.fail("container rm -- c3", "in use");
    ProjectCleanupStore& store = open(repository);
    const auto stopped = store.disk()->stoppedContainers();
    await(store.removeStopped(stopped, true));

    EXPECT_THAT(removals(), ElementsAre("container rm -- c2", "container rm -- c3", "image rm -- sha256:a2"));
    EXPECT_EQ(summary(store), "Freed 1.23 GB from 1 stopped container");
    EXPECT_EQ(store.error.value(), "blog: in use");
}

TEST_F(ProjectCleanup, CountsNothingThatDockerRefused)
{
    docker.fail("image rm -- sha256:a4");
    docker.fail("builder prune", "no builder");
    ProjectCleanupStore& store = open(repository);
    await(store.clearBuildCache());
    EXPECT_EQ(store.done.value(), std::nullopt);
    EXPECT_EQ(store.error.value(), "no builder");

    // Copied while Docker still answers, as the same list is used again after it has stopped.
    const auto unused = store.disk()->unusedImages();
    await(store.removeImages(unused));
    EXPECT_EQ(summary(store), "Freed 100 MB");
    EXPECT_EQ(store.error.value(), "Docker kept 1 image: a container still uses them.");

    docker.fail("version");
    await(store.setRunning(store.stacks().first(), false));
    EXPECT_EQ(store.docker(), DockerState::notRunning);
    EXPECT_THAT(store.stacks(), IsEmpty());

    Files::remove(inHome(".docker/run/docker.sock"));
    await(store.removeImages(unused));
    // This is still the summary of the earlier removal; the failed one brings only its error.
    EXPECT_EQ(summary(store), "Freed 100 MB");
    EXPECT_EQ(store.error.value(), "Docker isn't answering. Start it and try again.");
}

TEST_F(ProjectCleanup, StartsAStackAndTriesEvenNoImagesBeforeItLooksAgain)
{
    ProjectCleanupStore& store = open(repository);
    docker.takeCommands();
    await(store.setRunning(store.stacks().first(), true));
    EXPECT_THAT(docker.takeCommands(), testing::Contains("container start -- c1"));
    EXPECT_EQ(store.done.value(), std::nullopt);

    auto removing = store.removeImages({});
    EXPECT_EQ(store.work()->title, "Removing 0 images");
    await(std::move(removing));
    EXPECT_FALSE(docker.takeCommands().filter("system df").isEmpty()) << "the scan after it";
    // Removing no worktrees tells of 0 KB, but removing no images leaves done empty.
    EXPECT_EQ(store.done.value(), std::nullopt);

    await(store.removeStopped(store.disk()->stoppedContainers(), false));
    EXPECT_THAT(removals(), ElementsAre("container rm -- c2", "container rm -- c3"));
}

TEST_F(ProjectCleanup, OutsideARepositoryTheFolderAloneCounts)
{
    // The first line is a comment and is passed over. The second gives shop-old, without its tab,
    // quotes, blank and carriage return, and the third comes too late to count.
    writeInHome("plain/supabase/config.toml", "# project_id = \"no\"\n\tproject_id='shop-old' \r\nproject_id = 2\n");
    ProjectCleanupStore& store = open(inHome("plain"));
    EXPECT_EQ(store.repo(), std::nullopt);
    ASSERT_EQ(store.stacks().size(), 2);
    // The stack's folder is gone, yet it belongs to the folder opened here and so isn't listed as
    // stale.
    EXPECT_TRUE(store.isOwn(store.stacks()[1]) && store.folderIsGone(store.stacks()[1]));
    EXPECT_THAT(store.staleStacks(), IsEmpty());
}

TEST_F(ProjectCleanup, KnowsItsOwnDatabaseWhileDockerIsDown)
{
    docker.fail("system df");
    ProjectCleanupStore& store = open(repository);
    EXPECT_EQ(store.docker(), DockerState::notRunning);
    // Made by hand, as no scan of Docker can supply one here; only its name is set for isOwn to go
    // by.
    DockerDisk::Stack shop;
    shop.name = "shop";
    EXPECT_TRUE(store.isOwn(shop));
}

// The tool without its engine's socket is Docker that isn't running, as the containers window says; only without the
// tool is it not installed.
TEST_F(ProjectCleanup, DockersToolWithoutItsEngineIsDockerThatIsntRunning)
{
    // The socket goes before the tool, so that the state between the two can be seen.
    Files::remove(inHome(".docker/run/docker.sock"));
    EXPECT_EQ(open(repository).docker(), DockerState::notRunning);
    Files::remove(inHome(".docker/bin/docker"));
    EXPECT_EQ(open(repository).docker(), DockerState::notInstalled);
}

TEST(SupabaseProject, ReadsTheFirstProjectIdHoweverItIsQuoted)
{
    // An empty pair of quotes gives an empty id, which isn't the same as none. A byte that isn't
    // UTF-8 spoils the whole file, even in a remark after the id. A no-break space counts as text:
    // before the key it hides the key, after the value it becomes part of it.
    const std::vector<std::pair<QByteArray, std::optional<QString>>> files{
        {"project_id = \"shop\"\n", "shop"},
        {"  project_id='shop'  \n", "shop"},
        {"project_id=shop\r\n", "shop"},
        {"project_id = \"\"\n", ""},
        {"project_id =\n", "project_id"},
        {"project_id = \"shop\" # \xff\n", std::nullopt},
        {"\fproject_id = \"shop\"\n", std::nullopt}, // only spaces and tabs are blanks
        {"\u00a0project_id = \"shop\"\n", std::nullopt},
        {"project_id = \u2003shop\u00a0\n", "\u2003shop\u00a0"},
        {"[api]\nport = 54321\n", std::nullopt},
        {"project_id = \"first\"\n[remotes.staging]\nproject_id = \"second\"\n", "first"},
    };
    for (const auto& [text, id] : files) {
        writeInHome("repo/supabase/config.toml", text);
        EXPECT_EQ(ProjectCleanupStore::supabaseProject(inHome("repo")), id) << text.toStdString();
    }
    // A folder without the file gives the same answer as a file without an id.
    EXPECT_EQ(ProjectCleanupStore::supabaseProject(inHome("elsewhere")), std::nullopt);
}

} // namespace
} // namespace lumvane::test
