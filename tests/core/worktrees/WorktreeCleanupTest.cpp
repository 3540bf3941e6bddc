#include "core/worktrees/WorktreeCleanup.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "core/worktrees/WorktreeInventory.h"
#include "support/Test.h"

#include <sys/stat.h>

namespace lumvane::test {
namespace {

using enum WorktreeHealth::Verdict;
using testing::ElementsAre;

struct Worktrees : testing::Test {
    QString add(const QString& branch, const QString& place = {})
    {
        const QString path = inHome(place.isEmpty() ? "trees/" + branch : place);
        git(repository, {"worktree", "add", "-q", "-b", branch, path});
        return path;
    }

    static void commit(const QString& path) { git(path, {"commit", "-q", "--allow-empty", "-m", "Work in " + path}); }

    QList<WorktreeHealth> scan() const
    {
        return WorktreeCleanup::inspect(WorktreeInventory::repositories({repository})[0]);
    }
    WorktreeHealth health(const QString& path) const
    {
        return Lists::find(scan(), &WorktreeHealth::path, path).value();
    }
    QStringList branches() const { return git(repository, {"branch", "--format=%(refname:short)"}).split(u'\n'); }

    // The failure of a removal that does its worst.
    QString removal(const WorktreeHealth& confirmed) const
    {
        return failureOf(
            [&] { WorktreeCleanup::remove(confirmed, repository, {.force = true, .deleteBranch = true}); });
    }

    const QString repository = makeRepository("shop");
    const QDateTime nextWeek = Dates::now().addDays(7);
};

TEST_F(Worktrees, GetTheirVerdicts)
{
    const QString clean = add("clean");
    const QString dirty = add("dirty");
    commit(dirty);
    git(dirty, {"mv", "README.md", "Read me.md"});
    Files::write(dirty + "/new.txt", "new");
    commit(add("unpushed"));
    commit(add("pushed"));
    git(repository, {"update-ref", "refs/remotes/origin/pushed", "pushed"});
    git(repository, {"worktree", "lock", "--reason", "on a stick", add("locked")});
    Files::removeTree(add("deleted"));

    QMap<QString, WorktreeHealth::Verdict> verdicts;
    for (const WorktreeHealth& each : scan())
        verdicts[each.branch] = each.verdict(nextWeek);
    const decltype(verdicts) expected{{"main", main},         {"clean", ready},  {"dirty", changes},
                                      {"unpushed", unpushed}, {"pushed", ready}, {"locked", locked},
                                      {"deleted", missing}};
    EXPECT_EQ(verdicts, expected);
    EXPECT_EQ(health(dirty).changes, 2);

    const WorktreeHealth idle = health(clean);
    EXPECT_EQ(idle.verdict(idle.lastActivity->addSecs(24 * 3600 - 1)), recent);
    EXPECT_EQ(idle.verdict(idle.lastActivity->addSecs(24 * 3600)), ready);
}

TEST(WorktreeStatus, CountsARenameInEitherColumnOnce)
{
    const std::pair<const char*, int> cases[] = {
        {"R  new|old|?? x|", 2},
        {" R new|old|", 1},
        {"C  copy|from| M y|", 2},
        {"", 0},
    };
    for (const auto& [status, count] : cases)
        EXPECT_EQ(WorktreeCleanup::parseStatusCount(QString(status).replace(u'|', QChar::Null)), count) << status;
}

TEST_F(Worktrees, RemovalKeepsTheMainCheckoutAndUnsavedBranches)
{
    EXPECT_EQ(removal(health(repository)), "The main checkout can't be removed.");

    const QString dirty = add("dirty");
    Files::write(dirty + "/new.txt", "new");
    EXPECT_TRUE(failureOf([&] { WorktreeCleanup::remove(health(dirty), repository); }).contains("untracked"));
    const QString ahead = add("ahead");
    commit(ahead);
    for (const QString& path : {dirty, ahead}) {
        EXPECT_EQ(removal(health(path)), "");
        EXPECT_FALSE(Files::exists(path));
    }
    WorktreeCleanup::remove(health(add("kept")), repository);
    git(repository, {"branch", "master"});
    EXPECT_FALSE(WorktreeCleanup::deleteIfSaved("master", repository));
    EXPECT_THAT(branches(), ElementsAre("ahead", "kept", "main", "master"));
}

TEST_F(Worktrees, OneThatGitCannotReadIsNeverReadyNorRemoved)
{
    const QString corrupt = add("corrupt");
    const WorktreeHealth before = health(corrupt);
    Files::write(repository + "/.git/worktrees/corrupt/index", "garbage");
    writeInHome("shop/.git/info/exclude", "inner\n");
    const QString cutOff = add("cut-off", "shop/inner");
    Files::remove(cutOff + "/.git");

    for (const WorktreeHealth& each : {health(corrupt), health(cutOff)}) {
        EXPECT_EQ(each.verdict(nextWeek), unreadable);
        EXPECT_TRUE(removal(each).endsWith("git couldn't tell whether it holds unsaved work."));
    }
    EXPECT_NE(removal(before), "");
    EXPECT_TRUE(Files::exists(corrupt + "/README.md") && Files::exists(cutOff + "/README.md"));
}

TEST_F(Worktrees, RemovalLosesNoMoreThanWasConfirmed)
{
    const QString path = add("busy");
    Files::write(path + "/one.txt", "1");
    const WorktreeHealth confirmed = health(path);

    git(repository, {"worktree", "lock", path});
    EXPECT_EQ(removal(confirmed), "~/trees/busy was kept: it is locked.");
    git(repository, {"worktree", "unlock", path});

    Files::write(path + "/two.txt", "2");
    EXPECT_EQ(removal(confirmed), "~/trees/busy was kept: two.txt changed since it was checked.");
    Files::remove(path + "/two.txt");
    commit(path);
    EXPECT_EQ(removal(confirmed), "~/trees/busy was kept: its unpushed commits changed since it was checked.");
    EXPECT_TRUE(Files::exists(path + "/one.txt"));

    const auto stage = [&](const QByteArray& text) {
        Files::write(path + "/one.txt", text);
        git(path, {"add", "one.txt"});
        Files::write(path + "/one.txt", "as in the worktree");
    };
    stage("staged");
    const WorktreeHealth staged = health(path);
    stage("staged again");
    EXPECT_EQ(removal(staged), "~/trees/busy was kept: what is staged in it changed since it was checked.");
}

// Each change leaves as many changes, commits and files as the user was asked about.
TEST_F(Worktrees, RemovalKeepsWorkThatIsAsMuchButNotTheSame)
{
    writeInHome("shop/.git/info/exclude", ".env\nnotes/\n");
    const std::vector<std::pair<std::function<void(const QString&)>, QString>> changes{
        {[](const QString& at) { Files::write(at + "/draft.txt", "second draft"); }, "draft.txt changed"},
        {[](const QString& at) {
             Files::remove(at + "/draft.txt");
             Files::write(at + "/other.txt", "first draft");
         },
         "draft.txt and 1 other file changed"},
        {[](const QString& at) { git(at, {"add", "draft.txt"}); }, "draft.txt changed"},
        {[](const QString& at) { git(at, {"commit", "-q", "--amend", "--allow-empty", "-m", "Reworded"}); },
         "its unpushed commits changed"},
        {[](const QString& at) { Files::write(at + "/.env", "TOKEN=two"); }, ".env changed"},
        {[](const QString& at) { Files::write(at + "/notes/todo.md", "call back"); }, "notes/ changed"},
        {[](const QString& at) { Files::write(at + "/notes/plan/week.md", "Tuesday"); }, "notes/ changed"},
        {[](const QString& at) { Files::write(at + "/notes/node_modules/a.js", "b"); }, ""}, // build output
        {[](const QString& at) { git(at, {"status"}); }, ""}, // which refreshes the index, and changes no work
    };
    for (const auto& [change, reason] : changes) {
        const QString path = add("same-" + QString::number(branches().size()));
        commit(path);
        Files::write(path + "/draft.txt", "first draft");
        Files::write(path + "/.env", "TOKEN=one");
        Files::write(path + "/notes/plan/week.md", "Monday");
        const WorktreeHealth confirmed = health(path);
        ASSERT_EQ(confirmed.changes, 1);

        change(path);
        const WorktreeHealth now = health(path);
        EXPECT_EQ(std::pair(now.changes, now.unpushed), std::pair(confirmed.changes, confirmed.unpushed)) << reason;
        const QString kept = Paths::abbreviatingHome(path) + " was kept: " + reason + " since it was checked.";
        EXPECT_EQ(removal(confirmed), reason.isEmpty() ? "" : kept);
        EXPECT_EQ(Files::exists(path + "/.env"), !reason.isEmpty()) << reason;
    }
}

TEST_F(Worktrees, IgnoredFilesThatAreNoBuildOutputAreWork)
{
    writeInHome("shop/.gitignore", "node_modules\n.env\ndist/\n.build\n*.log\n");
    git(repository, {"add", ".gitignore"});
    commit(repository);
    const QString path = add("ignoring");
    for (const char* file : {".env", "dist/app.js", "node_modules/a/index.js", "app/node_modules/b.js",
                             "swift/.build/x", "pkg/.build/notes.md", "logs/today.log", "node_modules.log"})
        Files::write(path + '/' + file, "x");
    Files::write(path + "/swift/Package.swift", "");
    git(path, {"add", "swift/Package.swift"});
    commit(path);

    const WorktreeHealth ignoring = health(path);
    EXPECT_THAT(ignoring.ignored, ElementsAre(".env", "dist/", "logs/today.log", "node_modules.log", "pkg/.build/"));
    EXPECT_EQ(ignoring.changes, 0);

    Files::remove(path + "/README.md");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path + "/README.md").constData(), 0600), 0); // that nobody writes to
    EXPECT_EQ(health(path).changes, 1);
}

TEST_F(Worktrees, RemovingAMissingOneTouchesNoOther)
{
    const QString gone = add("gone");
    const QString unplugged = add("unplugged");
    const QString detached = add("detached");
    git(detached, {"checkout", "-q", "--detach"});
    commit(detached);
    Files::move(inHome("trees"), inHome("away"));
    const WorktreeHealth goneHealth = health(gone);
    const WorktreeHealth unpluggedHealth = health(unplugged);

    EXPECT_EQ(removal(goneHealth), "");
    EXPECT_TRUE(removal(goneHealth).contains("git doesn't list it"));
    EXPECT_TRUE(removal(health(detached)).contains("is on no branch"));
    EXPECT_EQ(scan().size(), 3);
    EXPECT_THAT(branches(), ElementsAre("detached", "main", "unplugged"));

    Files::move(inHome("away"), inHome("trees"));
    EXPECT_EQ(removal(unpluggedHealth), "~/trees/unplugged was kept: its folder is back.");
}

TEST_F(Worktrees, OneInsideAnIgnoredFolderProtectsTheOneAroundIt)
{
    writeInHome("shop/.git/info/exclude", ".claude\n");
    const QString outer = add("outer");
    const QString inner = outer + "/.claude/worktrees/inner";
    for (const QString& owner : {repository, makeRepository("blog")}) {
        git(owner, {"worktree", "add", "-q", inner});
        Files::write(inner + "/new.txt", "new");
        ASSERT_EQ(health(outer).verdict(nextWeek), ready);
        EXPECT_EQ(removal(health(outer)),
                  "~/trees/outer was kept: the worktree ~/trees/outer/.claude/worktrees/inner lies inside it.");
        git(owner, {"worktree", "remove", "--force", inner});
    }
    EXPECT_EQ(removal(health(outer)), "");
}

TEST(BuildFolders, AreFoundOutsideLinksGitAndAgentsWorktrees)
{
    const QStringList found{"a/.claude/.turbo", "a/b/c/d/node_modules", "node_modules", "swift/.build"};
    const QStringList passedOver{"a/b/c/d/e/node_modules", "node_modules/x/node_modules",
                                 ".build/.next",           ".git/.next",
                                 ".claude/.next",          "../shared/.next"};
    for (const QString& folder : found + passedOver)
        Files::makeFolder(inHome("shop/" + folder));
    writeInHome("shop/swift/Package.swift", "");
    writeInHome("shop/DerivedData", "a file");
    QFile::link(inHome("shared"), inHome("shop/.next"));
    QFile::link(inHome("shared"), inHome("shop/linked"));
    QFile::link(inHome("shop"), inHome("alias"));

    const QStringList expected = Lists::mapped(found, [](const QString& each) { return inHome("shop/" + each); });
    EXPECT_EQ(WorktreeCleanup::buildFolders(inHome("alias"), 4), expected);
    EXPECT_EQ(WorktreeCleanup::sizes(expected).keys(), expected);
    EXPECT_TRUE(WorktreeCleanup::sizes(QStringList{inHome("gone")} + expected).isEmpty());
}

TEST(BuildFolders, AreSortedByCodePoint)
{
    const QString ligature = inHome("shop/" + QString::fromUtf8("\uFB01") + "/node_modules");
    const QString face = inHome("shop/" + QString::fromUtf8("\U0001F600") + "/node_modules");
    for (const QString& folder : {face, ligature})
        Files::makeFolder(folder);
    EXPECT_EQ(WorktreeCleanup::buildFolders(inHome("shop"), 4), (QStringList{ligature, face}));
}

TEST(BuildFolders, ClearingFollowsNoLink)
{
    const QString precious = writeInHome("shared/node_modules/precious.js", "");
    const QString source = writeInHome("shop/src/main.js", "");
    writeInHome("shop/node_modules/left-pad.js", "");
    QFile::link(inHome("shared"), inHome("shop/node_modules/workspace"));
    WorktreeCleanup::clearBuildFolders({inHome("shop/src"), inHome("shop/node_modules"), inHome("shop/.next")});
    EXPECT_FALSE(Files::exists(inHome("shop/node_modules")));

    QFile::link(inHome("shared"), inHome("shop/.turbo"));
    QFile::link(inHome("shared"), inHome("shop/swapped"));
    for (const char* path : {"shop/.turbo/", "shop/swapped/node_modules"})
        EXPECT_THROW(WorktreeCleanup::clearBuildFolders({inHome(path)}), Failure) << path;
    EXPECT_TRUE(Files::exists(precious) && Files::exists(source));
}

} // namespace
} // namespace lumvane::test
