/*
 * Builds agents' skill folders in the test home and checks what scanning reports and what sharing
 * does to the disk. The fixture's helpers write real folders and symbolic links and return
 * absolute paths, which the tests reuse as link targets and as expected results. Sharing is
 * checked by its report and then by where the links point.
 */
#include "core/skills/Skills.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "support/Test.h"

#include <QDir>

#include <filesystem>

namespace lumvane::test {
namespace {

using Skills::Report;
using testing::ElementsAre;

struct SkillFolders : testing::Test {
    const QString home = Paths::home();
    const QString shared = inHome(".agents/skills/pdf");
    const QString trash = Paths::join(Paths::dataHome(), "Trash/files");

    static void install(const QStringList& roots)
    {
        for (const QString& root : roots)
            Files::makeFolder(inHome(root));
    }

    // Returns the folder, not the SKILL.md in it, so a call can be nested as the target of `link`.
    static QString skill(const QString& folder, const QByteArray& description = "Reads PDFs")
    {
        return Paths::parent(writeInHome(folder + "/SKILL.md", "---\ndescription: " + description + "\n---\n"));
    }

    // The target is stored as given, so a relative one counts from the folder that holds the link,
    // and it may name something that doesn't exist yet.
    static QString link(const QString& entry, const QString& target)
    {
        Files::makeFolder(Paths::parent(inHome(entry)));
        std::filesystem::create_symlink(target.toStdString(), inHome(entry).toStdString());
        return inHome(entry);
    }

    // Follows one link only and throws if the entry isn't a link, so comparing the result with
    // `shared` also proves that the entry has become a link.
    static QString target(const QString& entry)
    {
        return QString::fromStdString(std::filesystem::read_symlink(entry.toStdString()).string());
    }
};

TEST(SkillSummary, IsTheFrontMattersDescription)
{
    // A folded value ends at the blank line, an indented `---` still closes the front matter, and
    // a lone quote stays because it has no partner. Front matter must begin the text, and only an
    // unindented key inside it counts.
    const std::pair<const char*, const char*> cases[] = {
        {"---\nname: a\ndescription: One line \nlicense: x\n  more\n---", "One line"},
        {" --- \ndescription: >-\n  Folded\n\tover two\n\n  not this\n---", "Folded over two"},
        {"---\ndescription: \"Quoted: yes\"\n  ---\n  body", "Quoted: yes"},
        {"---\r\ndescription: 'Whole'\r\n---\r\n", "Whole"},
        {"---\ndescription: \"", "\""},
        {"# Title\n---\ndescription: no\n---", ""},
        {"---\n  description: no\n---\ndescription: no", ""},
        {"", ""},
    };
    for (const auto& [text, summary] : cases)
        EXPECT_EQ(Skills::summary(text), summary) << text;
}

TEST_F(SkillFolders, InventoryNamesWhoHasWhat)
{
    install({".codex", ".grok"});
    skill(".agents/skills/pdf", "Shared");
    skill(".claude/skills/pdf", "Own");
    skill(".claude/skills/.hidden");
    link(".claude/skills/Broken", "nowhere");
    // Linked only from Claude's folder, yet the expected row also names Grok, and its path is the
    // link's target rather than the link.
    link(".claude/skills/Deploy", skill("elsewhere/deploy", "Ships"));
    for (const char* name : {"pdf", "shipped", "art"})
        skill(QString(".hermes/skills/") + name);
    skill(".hermes/skills/art", "Caf\xe9"); // not UTF-8, so it has no summary
    // A name before the colon keeps Hermes's copy out of the inventory, so `shipped` is absent
    // below. `pdf` stays, since other folders hold it too.
    writeInHome(".hermes/skills/.bundled_manifest", "pdf:1a\r\n:::\nshipped:2b\n");

    const auto found = Skills::scan(home);
    EXPECT_THAT(Lists::mapped(found.agents, &Skills::Agent::id), ElementsAre("claude", "codex", "hermes", "grok"));
    const QList<Skills::Skill> skills{
        {"art", "", inHome(".hermes/skills/art"), false, {"hermes"}},
        {"Deploy", "Ships", inHome("elsewhere/deploy"), false, {"claude", "grok"}},
        {"pdf", "Shared", shared, true, {"claude", "codex", "hermes", "grok"}},
    };
    EXPECT_EQ(found.skills, skills);
    EXPECT_EQ(found.gaps(), skills.first(2));
    EXPECT_EQ(found.skillsOf(found.agents[0]), skills.last(2));
    EXPECT_EQ(found.missing(skills[1]), found.agents.mid(1, 2));

    writeInHome(".hermes/skills/.bundled_manifest", "shipped:\xe9\n"); // unreadable, so it names nothing
    EXPECT_THAT(Lists::mapped(Skills::scan(home).skills, &Skills::Skill::name),
                ElementsAre("art", "Deploy", "pdf", "shipped"));
}

TEST_F(SkillFolders, InventoryIsInTheLocalesOrderWithCaseIgnored)
{
    for (const char* name : {"v9", "beta", "v10", "Art"})
        skill(QString(".claude/skills/") + name);
    EXPECT_THAT(Lists::mapped(Skills::scan(home).skills, &Skills::Skill::name),
                ElementsAre("Art", "beta", "v10", "v9"));
}

TEST(Skills, RecordsHashOverEveryField)
{
    const Skills::Inventory inventory{Skills::known().mid(0, 2), {{"pdf", "Reads PDFs", "/p", true, {"claude"}}}};
    EXPECT_EQ(qHash(inventory, 7), qHash(Skills::Inventory(inventory), 7));
    // Each copy differs in one nested value, so a hash that skipped that value would stay equal
    // and fail the test.
    Skills::Inventory other = inventory;
    other.skills[0].agents.insert("codex");
    EXPECT_NE(qHash(inventory, 7), qHash(other, 7));
    other = inventory;
    other.agents[1].bundled = "manifest";
    EXPECT_NE(qHash(inventory, 7), qHash(other, 7));
}

TEST_F(SkillFolders, NamesAreInTheOrderThatTheFolderListsThem)
{
    for (const char* name : {"zeta", "alpha", "mid", "Beta"})
        skill(QString(".claude/skills/") + name);
    writeInHome(".claude/skills/notes.txt", "not a skill");
    const QString folder = inHome(".claude/skills");
    // The file system decides this order, so the expected names come from an unsorted listing.
    const QStringList listed =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    EXPECT_EQ(Skills::skillNames(folder),
              Lists::filtered(listed, [](const QString& name) { return name != "notes.txt"; }));
}

TEST_F(SkillFolders, SharingMovesLinksAndTrashesOnlyAnIdenticalCopy)
{
    install({".codex", ".pi"});
    const QString source = skill(".claude/skills/pdf");
    const QString identical = skill(".cursor/skills/pdf");
    // An empty folder doesn't make a copy different. The next two do differ: `PDFz` is as long as
    // `PDFs`, so sizes alone wouldn't tell, and `.notes` is an empty hidden file in a subfolder.
    Files::makeFolder(identical + "/empty");
    const QString changed = skill(".hermes/skills/pdf", "Reads PDFz");
    const QString larger = skill(".grok/skills/pdf");
    Files::write(larger + "/deep/.notes", "");
    EXPECT_EQ(Skills::share("unknown", home), Report());
    EXPECT_FALSE(Files::exists(inHome(".agents")));

    const QString fresh = inHome(".pi/agent/skills/pdf");
    // Claude's folder is moved and replaced by a link without being reported. The report names the
    // links made elsewhere, the conflicts left alone and the copy trashed.
    EXPECT_EQ(Skills::share("pdf", home), (Report{{identical, fresh}, {changed, larger}, {identical}}));
    EXPECT_TRUE(Skills::isRealFolder(shared) && Skills::isSkill(shared));
    for (const QString& entry : {source, identical, fresh})
        EXPECT_EQ(target(entry), shared);
    EXPECT_TRUE(Skills::isSkill(trash + "/pdf"));
    EXPECT_TRUE(Skills::isRealFolder(changed) && Files::exists(larger + "/deep/.notes"));
    EXPECT_THAT(Files::list(inHome(".codex")), testing::IsEmpty());
    // A second run finds the links in place and reports only the conflicts again.
    EXPECT_EQ(Skills::share("pdf", home), (Report{.conflicts = {changed, larger}}));
}

TEST_F(SkillFolders, SharingMendsLinksButKeepsThoseThatLeadElsewhere)
{
    const QString outside = skill("src/pdf");
    const QString relative = link(".claude/skills/pdf", "../../src/pdf");
    const QString broken = link(".cursor/skills/pdf", "gone");
    const QString other = link(".grok/skills/pdf", skill("src/other"));
    EXPECT_EQ(Skills::share("pdf", home), (Report{{relative, broken}, {other}}));
    EXPECT_EQ(target(shared), outside);
    EXPECT_EQ(target(relative), shared);
    EXPECT_TRUE(Skills::isSkill(broken));
}

TEST_F(SkillFolders, SharingNeverRemovesWhatTheSharedSkillRestsOn)
{
    // Through this link Claude's entries are the shared entries themselves, so replacing one would
    // destroy the skill being shared.
    link(".claude/skills", "../.agents/skills");
    skill(".agents/skills/real");
    link(".agents/skills/linked", skill("src/linked"));
    // The shared entry leads into Cursor's folder here. Pointing Cursor's entry back at it would
    // close a loop with no files left in it.
    link(".agents/skills/backwards", skill(".cursor/skills/backwards"));
    link(".agents/skills/chained", "../../.cursor/skills/chained");
    link(".cursor/skills/chained", skill("src/chained"));
    for (const QString name : {"real", "linked", "backwards", "chained"}) {
        EXPECT_THAT(Skills::share(name, home).conflicts, testing::IsEmpty());
        for (const QString folder : {".agents", ".claude", ".cursor"})
            EXPECT_TRUE(Skills::isSkill(inHome(folder + "/skills/" + name))) << folder << ' ' << name;
    }
    EXPECT_FALSE(Files::exists(trash));
}

TEST_F(SkillFolders, SharingKeepsAFolderThatTheSharedFilesLinkInto)
{
    const QString own = skill(".claude/skills/pdf");
    link(".agents/skills/pdf/SKILL.md", own + "/SKILL.md");
    // Both copies read the same, but trashing this one would leave the shared SKILL.md a broken
    // link.
    EXPECT_EQ(Skills::share("pdf", home), Report{.conflicts = {own}});
    EXPECT_TRUE(Skills::isSkill(shared));
}

TEST_F(SkillFolders, SharingStopsWhenTheSharedPlaceIsTaken)
{
    const QString source = skill(".claude/skills/pdf");
    writeInHome(".agents/skills/pdf", "notes");
    EXPECT_EQ(failureOf([&] { Skills::share("pdf", home); }), "Couldn't create ~/.agents/skills/pdf: File exists.");
    EXPECT_TRUE(Skills::isSkill(source));
}

} // namespace
} // namespace lumvane::test
