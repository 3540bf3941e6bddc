/*
 * Checks how an agent's changes are put into words, listed in full and refused. The first test
 * feeds git's own summary line to the wording alone; the others let a store run git in a real
 * repository in a private home. A plain folder is compared with its last commit, an agent with the
 * commit that its labels name as the base.
 */
#include "base/Files.h"
#include "core/agents/ChangeSummary.h"
#include "core/agents/RuntimeStore.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

TEST(Changes, AreSummedUpInWords)
{
    // The second argument counts new files, which git's summary leaves out: three changed files
    // and 1 untracked one give "3 files changed, 1 new file".
    EXPECT_EQ(ChangeSummary::words(" 3 files changed, 10 insertions(+), 2 deletions(-)\n", 1),
              "3 files changed, 1 new file, +10, -2");
    EXPECT_EQ(ChangeSummary::words(" 1 file changed, 1 deletion(-)\n", 2), "1 file changed, 2 new files, -1");
    EXPECT_EQ(ChangeSummary::words("nothing changed", -1), "No changes yet");
    // Only blanks part a count from its words.
    EXPECT_EQ(ChangeSummary::words("\t3 files changed,\n4 insertions(+), 2\t deletions(-)", 0), "No changes yet");
}

TEST(Changes, CountFromTheCommitThatTheAgentBranchedAt)
{
    RuntimeStore store;
    const QString shop = makeRepository("shop");
    EXPECT_EQ(await(store.changes(shop)), "Uncommitted\n  nothing\n\n\n");
    EXPECT_EQ(await(store.changeSummary(shop)), "No changes yet");

    // The base is read before the commit below, so that commit counts as the agent's work. The
    // worktree label has to win over the working folder, which is no repository here.
    const RuntimeTerminal::Labels labels{{"lumvane.worktree", shop},
                                         {"lumvane.base", git(shop, {"rev-parse", "HEAD"})}};
    const RuntimeTerminal agent{.address = "t1", .cwd = "/elsewhere", .labels = labels};
    writeInHome("shop/README.md", "# Sample\nMore\n");
    git(shop, {"commit", "-qam", "Say more"});
    // Git calls an argument ambiguous when it names both a revision and a file, unless the command
    // says which is meant.
    writeInHome("shop/HEAD", "a file named like a revision");

    EXPECT_EQ(await(store.changeSummary(agent)), "1 file changed, 1 new file, +1");
    // Without a base only uncommitted work counts: README.md is committed by now, which leaves the
    // untracked file.
    EXPECT_EQ(await(store.changeSummary(shop)), "1 new file");
    EXPECT_THAT(await(store.changes(agent)).toStdString(),
                testing::MatchesRegex("Uncommitted\n\\?\\? HEAD\n\nCommits since it branched\n[0-9a-f]+ Say more\n\n"
                                      " README.md \\| 1 \\+\n.*\\+More\n"));
}

TEST(Changes, SayWhyTheyCannotBeShown)
{
    RuntimeStore store;
    const QString shop = makeRepository("shop");
    // The part before the slash puts the agent on another machine, so it is refused although its
    // folder exists here.
    const RuntimeTerminal remote{.address = "m1/t1", .cwd = shop};
    EXPECT_EQ(failureOf(store.changes(remote)), "Changes are shown for agents on this computer.");
    EXPECT_FALSE(await(store.changeSummary(remote)));
    EXPECT_EQ(failureOf(store.changes(inHome("none"))), inHome("none") + " isn't in a git repository.");

    // Taken as an option, this base would make git write its diff to a file; it must be read as a
    // revision, which fails.
    const QString hostile = "--output=" + inHome("written");
    EXPECT_TRUE(failureOf(store.changes(shop, hostile)).startsWith("fatal: "));
    EXPECT_FALSE(await(store.changeSummary(shop, hostile)));
    EXPECT_EQ(Files::list(inHome({})).filter("written"), QStringList());
}

// An empty message in place of the diff would read as no changes at all.
TEST(Changes, SayThatGitFailedWhenItSaysNothing)
{
    RuntimeStore store;
    const QString shop = makeRepository("shop");
    // Climbs from parent to parent through /proc until it meets the process called git, and kills
    // it, so git ends without a word on its error output.
    const QString silent = scriptProgram("silent", R"(p=$PPID
while read -r name <"/proc/$p/comm" && [ "$name" != git ]; do read -r _ _ _ p _ <"/proc/$p/stat"; done
kill -9 "$p")");
    git(shop, {"config", "diff.external", silent});
    writeInHome("shop/README.md", "# Changed\n");
    EXPECT_EQ(failureOf(store.changes(shop)), "git ended with status 9.");
}

} // namespace
} // namespace lumvane::test
