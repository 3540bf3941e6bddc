/*
 * Checks what is offered while a message is typed: commands and skills after "/" or "$", files
 * after "@". Candidates are either passed in directly, to test matching and order alone, or
 * gathered for a session from its folder, its repository, the tools' skill folders and the
 * session's transcript. The tests write those files below a test home first, because gathering
 * reads what is there at that moment.
 */
#include "core/conversation/Completions.h"

#include "base/Files.h"
#include "core/sessions/ClaudeSession.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Completions, RanksTheCandidatesOfTheLastWord)
{
    const Completions completions(
        {"/refactor-all", "/review", "/btw", "/btw2", "/git:rebase", "/ab:cd:", "/xcd:y", "$read"},
        {"docs/App.md", "app.json", "lib/mapper.c"});
    // A match at the start beats one after a colon or inside the word, and the shorter of two
    // equals comes first: "/review" before "/refactor-all", then "/git:rebase". Case is ignored. A
    // "/" in mid-line offers nothing, and a word already complete is not offered again.
    const std::pair<QString, QStringList> cases[]{
        {"/re", {"/review", "/refactor-all", "/git:rebase"}},
        {"/cd:", {"/xcd:y", "/ab:cd:"}},
        {"please /re", {}},
        {"please\n$RE", {"$read"}},
        {"fix @app", {"@app.json", "@docs/App.md", "@lib/mapper.c"}},
        {"@", {"@app.json", "@docs/App.md", "@lib/mapper.c"}},
        {"/btw", {"/btw2"}},
        {"@ ", {}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(completions.matches(text, 6), expected) << text;
    // The limit is applied before the exact match is dropped: "/btw" takes the only place and is
    // then left out, so "/btw2" doesn't move up.
    EXPECT_THAT(completions.matches("/btw", 1), IsEmpty());
    // git lists a file in conflict once for each side
    EXPECT_THAT(Completions({"/btw"}, {"a.c", "a.c"}).matches("@", 6), ElementsAre("@a.c"));
    // Ties go by code point: U+FF71 before U+1D400, which UTF-16 puts first.
    EXPECT_THAT(Completions({"/a𝐀", "/aｱ"}, {}).matches("/a", 6), ElementsAre("/aｱ", "/a𝐀"));
    EXPECT_EQ(Completions::finish("look at @do", "@docs/App.md"), "look at @docs/App.md ");
}

TEST(Completions, OffersTheFilesOfARepositoryByTheirRealNamesOrElseOfTheFolder)
{
    const QString repository = makeRepository("repo");
    // Git by default escapes names outside ASCII in its listings, so this one shows that the real
    // name is offered.
    writeInHome("repo/süß/日本.txt", "");
    writeInHome("repo/.gitignore", "build\n.gitignore\n");
    writeInHome("repo/build/out", "");
    EXPECT_THAT(Completions(ClaudeSession{.cwd = repository}).files(), ElementsAre("süß/日本.txt", "README.md"));

    // Outside a repository only the folder's own entries are offered: "b" but not "b/deep", and
    // nothing hidden.
    writeInHome("plain/b/deep", "");
    writeInHome("plain/a", "");
    writeInHome("plain/.hidden", "");
    writeInHome("plain/𝐀", "");
    writeInHome("plain/ｱ", "");
    EXPECT_THAT(Completions(ClaudeSession{.cwd = inHome("plain")}).files(), ElementsAre("a", "b", "ｱ", "𝐀"));
}

TEST(Completions, FindsEachToolsSkills)
{
    for (const QString folder :
         {".claude/skills/own", "work/.claude/skills/local", ".codex/skills/b", "work/.agents/skills/a"})
        writeInHome(folder + "/SKILL.md", "");
    // A folder without a SKILL.md is no skill.
    writeInHome(".claude/skills/none/README.md", "");
    // Names with a blank or a line break and values that aren't strings are dropped one by one;
    // the rest of the list survives.
    Files::write(
        Completions::acpCommandsFile(),
        R"({"antigravity":{"commands":[{"name":"ok-name"},{"name":"bad name"},{"name":7},{"name":"ok\n"},{"name":"z𝐀"},{"name":"zｱ"},{"name":"e\u0301"}]}})");
    const auto skills = [](const QString& tool) {
        return Completions(ClaudeSession{.sessionID = "s1", .cwd = inHome("work"), .tool = tool}).skills();
    };

    EXPECT_THAT(skills("claude"), ElementsAre("/btw", "/side", "/local", "/own"));
    EXPECT_THAT(skills("codex"), ElementsAre("/btw", "/side", "$a", "$b"));
    EXPECT_THAT(skills("agy"), ElementsAre("/e\u0301", "/ok-name", "/zｱ", "/z𝐀"));

    // Once the session's transcript holds a listing, it replaces the folders' skills, so "/local"
    // and "/own" disappear. The unreadable line before it is skipped.
    writeInHome(".claude/projects/work/s1.jsonl",
                "broken \"skill_listing\"\n"
                R"({"attachment":{"type":"skill_listing","content":"- review\n- commit (project): Make one\nprose"}})");
    EXPECT_THAT(skills("claude"), ElementsAre("/btw", "/side", "/commit", "/review"));
    EXPECT_THAT(
        Completions::names(
            "- review\r\n- a b\n-c\n- commit (project):x\n- x.y: z\n- fed\f\n- tabbed\v\n- cafe\u0301 (t\u0301): x"),
        ElementsAre("review", "x.y", "fed", "tabbed", "cafe\u0301"));
}

} // namespace
} // namespace lumvane::test
