/*
 * Lays out skill folders for several coding agents in the home folder, then shares them from the
 * skills page and checks both the page's words and the disk. Sharing gathers the skills under
 * .agents/skills and puts links to them in the agents' own folders. The folders are written before
 * the window opens, and what changes on disk later is read after "Look again".
 */
#include "base/Files.h"
#include "base/Paths.h"
#include "e2e/RealWindow.h"
#include "support/app/SampleWorld.h"

namespace lumvane::test {
namespace {

void writeSkill(const QString& folder, const QByteArray& description)
{
    writeInHome(folder + "/SKILL.md", "---\ndescription: " + description + "\n---\n");
}

TEST(SkillsPage, SharingEverySkillMakesLinksAndLeavesADifferingCopyAlone)
{
    writeSkill(".agents/skills/release-notes", "Writes release notes from the merged pull requests.");
    writeSkill(".claude/skills/code-review", "Reviews a change for faults before it is merged.");
    writeSkill(".cursor/skills/code-review", "My own way to review.");
    writeSkill(".codex/skills/migrate-database", "Plans and runs a schema migration.");
    // A folder without skills is enough for an agent to count, which makes the four: Claude,
    // Cursor, Codex and OpenCode. The skills are three, as code-review exists in two differing
    // copies.
    Files::makeFolder(inHome(".config/opencode"));
    RealWindow window;
    const SampleWorld world(window.model());
    window.press(Command::skills);
    ASSERT_TRUE(window.comesToShow("3 skills, 4 coding agents. 3 not shared with every agent."));
    ASSERT_TRUE(window.comesToShow("Working or waiting on you"));
    window.saveScreenshots("skills");

    window.click("release-notes");
    ASSERT_TRUE(window.comesToShow("~/.agents/skills/release-notes"));
    // The skill lies only in .agents/skills, yet three of the four agents miss it, so one can use
    // it from there without a link.
    EXPECT_EQ(window.texts().count("Missing"), 3);
    window.saveScreenshots("skills-skill");
    window.click("Share every skill");
    ASSERT_TRUE(window.comesToShow("3 skills, 4 coding agents. Every agent has every skill."));
    EXPECT_THAT(
        window.texts().filter("Linked ").value(0).toStdString(),
        testing::EndsWith(
            " folders. Left alone, because a different skill has the same name: ~/.cursor/skills/code-review."));
    EXPECT_TRUE(window.comesToHide("Share with every agent"));
    EXPECT_EQ(window.texts().count("Can use it"), 4);
    EXPECT_FALSE(window.get("Share every skill")->isEnabled());
    // The first was a real folder before: its content has moved to .agents/skills/code-review and
    // a link has taken its place. The second is new, in a folder that had no skills.
    for (const QString link : {".claude/skills/code-review", ".config/opencode/skills/migrate-database"}) {
        EXPECT_TRUE(Files::isLink(inHome(link))) << link;
        EXPECT_EQ(Paths::resolved(inHome(link)), inHome(".agents/skills/" + Paths::lastComponent(link)));
    }
    EXPECT_THAT(Files::read(inHome(".cursor/skills/code-review/SKILL.md"))->toStdString(),
                testing::HasSubstr("My own way"));

    window.click("release-notes");
    EXPECT_TRUE(window.comesToShow("Coding agents on this computer"));
    window.saveScreenshots("skills-shared");
}

TEST(SkillsPage, AFailedShareStopsThereAndAVanishedFocusShowsTheAgents)
{
    for (const QString name : {"a", "b", "c"})
        writeSkill(".claude/skills/skill-" + name, "");
    Files::makeFolder(inHome(".cursor"));
    // A plain file stands where the folder of skill-b has to go. Sharing links skill-a, fails at
    // skill-b and never gets to skill-c, so the last two stay missing.
    writeInHome(".agents/skills/skill-b", "in the way");
    RealWindow window;
    window.press(Command::skills);
    window.click("Cursor");
    ASSERT_TRUE(window.comesToShow("Missing 3"));
    EXPECT_TRUE(window.shows("Skills folder found"));
    window.click("Share them with every agent");
    ASSERT_TRUE(window.comesToShow("skill-b, skill-c"));
    EXPECT_TRUE(window.shows("Linked 1 folder. Couldn't finish skill-b: Couldn't create ~/.agents/skills/skill-b: "
                             "File exists."));
    window.saveScreenshots("skills-agent");

    // The page still has Cursor in focus when its folder goes. Looking again must drop that focus
    // and show all agents, and not a page for one that no longer exists.
    Files::removeTree(inHome(".cursor"));
    for (int index = 0; index < 40; ++index)
        writeSkill(".claude/skills/write-the-weekly-report-for-team-" + QString::number(index), "");
    window.click("Look again");
    ASSERT_TRUE(window.comesToShow("Coding agents on this computer"));
    window.click("write-the-weekly-report-for-team-39");
    EXPECT_TRUE(window.comesToShow("~/.claude/skills/write-the-weekly-report-for-team-39"));
    window.resize(900, 560);
    window.saveScreenshots("skills-narrow");
}

} // namespace
} // namespace lumvane::test
