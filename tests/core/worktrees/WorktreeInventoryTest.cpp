#include "core/worktrees/WorktreeInventory.h"

#include "base/Dates.h"
#include "base/Lists.h"
#include "core/worktrees/RepoActivity.h"
#include "core/worktrees/WorktreeCleanup.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(WorktreeInventory, ReadsTheConfiguredRepositories)
{
    EXPECT_THAT(WorktreeInventory::configuredPaths(), IsEmpty());
    writeInHome(".lumvane/config.json",
                R"({"machine": {"id": "m", "repo": "/c", "repos": [{"path": "/a"}, {"path": "/b"}]}})");
    EXPECT_THAT(WorktreeInventory::configuredPaths(), ElementsAre("/a", "/b", "/c"));
    writeInHome(".lumvane/config.json", R"({"machine": {"repo": "/c", "repos": [{}]}})");
    EXPECT_THAT(WorktreeInventory::configuredPaths(), IsEmpty());
}

TEST(WorktreeInventory, GroupsFoldersIntoRepositories)
{
    const QString shop = makeRepository("shop");
    const QString odd = inHome("a tree\nwith lines");
    git(shop, {"worktree", "add", "-q", "--detach", odd});
    const QString bare = inHome("bare.git");
    git(shop, {"clone", "-q", "--bare", shop, bare});
    git(bare, {"worktree", "add", "-q", "-b", "agent/fix", inHome("fix")});
    const QString head = git(shop, {"rev-parse", "HEAD"}).left(8);

    const auto repos = WorktreeInventory::repositories({odd, inHome("none"), shop, inHome("fix"), inHome("none"), ""});
    ASSERT_THAT(Lists::mapped(repos, &WorktreeRepo::path), ElementsAre(shop, inHome("none"), bare, inHome("none"), ""));
    // Not the repository of the folder that the application was started in.
    EXPECT_EQ(repos[4], WorktreeRepo{""});
    EXPECT_EQ(repos[0], (WorktreeRepo{shop, shop + "/.git", {{shop, "main", head}, {odd, "Detached HEAD", head}}}));
    EXPECT_EQ(repos[1], WorktreeRepo{inHome("none")});
    EXPECT_EQ(repos[2].entries[0], (WorktreeEntry{.path = bare, .branch = "Bare repository", .bare = true}));

    const auto linked = WorktreeCleanup::inspect(repos[2]);
    ASSERT_EQ(linked.size(), 1);
    EXPECT_EQ(linked[0].branch, "agent/fix");
    EXPECT_EQ(linked[0].verdict(Dates::now()), WorktreeHealth::Verdict::recent);
}

TEST(WorktreeInventory, MeasuresAFolderWithoutTheNamedOnes)
{
    constexpr qint64 megabyte = 1 << 20;
    for (const char* file : {"shop/data", "shop/.git/data", "shop/deep/worktrees/data"})
        writeInHome(file, QByteArray(megabyte, 'x'));
    EXPECT_EQ(WorktreeInventory::diskBytes(inHome("shop")).value() / megabyte, 3);
    EXPECT_EQ(WorktreeInventory::diskBytes(inHome("shop"), true, {"worktrees"}).value() / megabyte, 1);
    EXPECT_EQ(WorktreeInventory::diskBytes(inHome("gone")), std::nullopt);
}

TEST(RepoActivity, CountsTheDefaultBranchByCalendarDay)
{
    const QString shop = inHome("shop");
    git(inHome(""), {"init", "-q", "-b", "main", shop});
    const QDateTime now(Dates::now().date(), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(RepoActivity::read(shop, 30, now), std::nullopt);

    const auto commit = [&](int hoursAgo, const QString& address, const QString& subject) {
        qputenv("GIT_COMMITTER_DATE", Dates::iso(now.addSecs(-3600 * hoursAgo)).toUtf8());
        git(shop, {"commit", "-q", "--allow-empty", "--author", "A <" + address + ">", "-m", subject});
    };
    commit(40 * 24, "old@example.com", "Too old");
    commit(10 * 24, "bob@example.com", "Earlier");
    commit(13, "Ada@example.com", "Last night");
    commit(0, "ada@example.com", "Today\twith a tab");
    git(shop, {"update-ref", "refs/remotes/origin/HEAD", "HEAD"});
    git(shop, {"checkout", "-q", "-b", "side"});
    commit(0, "eve@example.com", "Not on the default branch");

    RepoActivity expected{QList<int>(30, 0), 2, 2, now, "Today\twith a tab"};
    expected.perDay[19] = expected.perDay[28] = expected.perDay[29] = 1;
    EXPECT_EQ(RepoActivity::read(shop, 30, now), expected);
    EXPECT_EQ(expected.week(), 2);
    EXPECT_EQ(expected.month(), 3);
    EXPECT_EQ(RepoActivity::read(shop, 30, now, QTimeZone(2 * 3600))->perDay.last(), 2);
}

TEST(RepoActivity, ShowsTheRemoteWithoutCredentials)
{
    const QString shop = makeRepository("shop");
    const std::pair<QString, QString> cases[] = {
        {"https://ada:se@cret@example.com/a@b.git", "https://example.com/a@b.git"},
        {"https://token@example.com/a.git", "https://example.com/a.git"},
        {"ssh://git:secret@example.com/a.git", "ssh://example.com/a.git"},
        {"ssh://git@example.com:22/a.git", "ssh://git@example.com:22/a.git"},
        {"git@example.com:a.git", "git@example.com:a.git"},
    };
    for (const auto& [configured, shown] : cases) {
        git(shop, {"config", "remote.origin.url", configured});
        EXPECT_EQ(RepoActivity::read(shop, 0, Dates::now())->remote, shown);
    }
}

} // namespace
} // namespace lumvane::test
