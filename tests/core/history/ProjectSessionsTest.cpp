/*
 * Exercises how running terminals, outside sessions, past sessions and bare folders are merged
 * into projects, and how a folder is traced to the project that owns it. The grouping tests pass a
 * resolver that returns the folder unchanged, so they need no disk, while the ProjectScan test
 * builds a real repository, worktree and links in the test home.
 */
#include "core/history/ProjectSessions.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "core/history/ProjectScan.h"
#include "support/Test.h"

#include <QFile>

namespace lumvane::test {
namespace {

using testing::ElementsAre;
using Labels = RuntimeTerminal::Labels;

TEST(ProjectSessions, GroupByProjectAndLeaveOutPastSessionsThatRun)
{
    // The worktree label outranks cwd, so t1 belongs to web and not to api. With neither, t2 has
    // no project and ends in "Other sessions".
    const QList<RuntimeTerminal> terminals{
        {.address = "t1",
         .cwd = "/w/api",
         .labels = Labels{{"lumvane.worktree", "/w/web"}, {"lumvane.session", "p1"}},
         .createdMs = 5000},
        {.address = "t2",
         .labels = Labels{{"lumvane.session", ""}, {"lumvane.argv", R"(["codex","resume","p2"])"}},
         .createdMs = 9000},
    };
    const QList<ClaudeSession> outside{{.sessionID = "p3", .cwd = "/w/cli", .startedAt = Dates::fromSeconds(1)}};
    QList<PastSession> past;
    // Three of the four already run: p1 by t1's session label, p2 by t2's argv because its session
    // label is empty, p3 outside. That leaves p4 as the one past session.
    for (const QString id : {"p1", "p2", "p3", "p4"})
        past.append({.id = id, .folder = "/w/cli", .lastUsed = Dates::fromSeconds(7)});

    // The repeated /w/api must give one group, and as /v/api ends in the same name, both are shown
    // with their parent.
    const auto groups = ProjectSessions::group(terminals, outside, past, {"/w/api", "/v/api", "/w/api"},
                                               [](const QString& folder) { return folder; });
    // Latest use comes first: cli at 7 s, then web at 5 s, then the undated folders. "Other
    // sessions" stays last although t2, at 9 s, is the newest.
    ASSERT_THAT(Lists::mapped(groups, &ProjectSessions::name),
                ElementsAre("cli", "web", "v/api", "w/api", "Other sessions"));
    EXPECT_EQ(groups[0].outside, outside);
    EXPECT_EQ(groups[0].past, past.last(1));
    EXPECT_EQ(groups[1].terminals, terminals.first(1));
    EXPECT_EQ(groups[4].terminals, terminals.last(1));
}

// A character beyond U+FFFF sorts after one of U+E000 to U+FFFF, which UTF-16 order would put it before.
TEST(ProjectSessions, UndatedProjectsComeInTheOrderOfTheirCodePoints)
{
    // In UTF-16 this starts with the unit D83D, which is less than FF21.
    const QString beyond = QString::fromUtf8("/w/\xF0\x9F\x93\x81"); // U+1F4C1
    const QString fullWidth = QString::fromUtf8("/w/\xEF\xBC\xA1"); // U+FF21
    const auto groups =
        ProjectSessions::group({}, {}, {}, {beyond, fullWidth, "/w/z"}, [](const QString& folder) { return folder; });
    EXPECT_THAT(Lists::mapped(groups, &ProjectSessions::path), ElementsAre("/w/z", fullWidth, beyond));
    // A project without sessions reports the first day of year 1, a valid date that sorts below
    // real ones.
    EXPECT_EQ(groups[0].lastUsed(), QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC));
}

TEST(RuntimeTerminal, KnowsWhenItsNameIsOnlyItsTool)
{
    // The tool's name may be followed by a hyphen and digits. "xzy" would pass if the dot were
    // taken as a pattern's wildcard.
    const std::pair<QString, bool> cases[] = {{"", true},     {"x.y", true},   {"x.y-12", true},
                                              {"xzy", false}, {"x.y-", false}, {"x.y-1a", false}};
    for (const auto& [name, expected] : cases) {
        const RuntimeTerminal terminal{.address = "t1", .name = name, .labels = Labels{{"lumvane.tool", "x.y"}}};
        EXPECT_EQ(terminal.isNamedAfterTool(), expected) << name;
    }
}

TEST(ProjectScan, FindsTheProjectOfAFolder)
{
    const QString app = makeRepository("app");
    git(app, {"worktree", "add", "-q", inHome("linked")});
    // The .git made in the home itself must not turn notes into part of a repository.
    for (const QString folder : {"app/src/deep", "notes", ".hidden/notes", ".git"})
        Files::makeFolder(inHome(folder));
    writeInHome("orphan/.git", "gitdir: /gone/.git/worktrees/orphan\n");
    // A gitdir under modules, unlike one under worktrees, leaves the folder a project of its own.
    writeInHome("app/module/.git", "gitdir: ../.git/modules/module\n");
    Files::makeFolder(inHome("latin"));
    // The lone byte E9 is not valid UTF-8, so the path can't be read as text; the folder then
    // counts as its own repository.
    Files::write(inHome("latin/.git"), "gitdir: " + inHome("app").toUtf8() + "\xe9/.git/worktrees/latin\n");
    ASSERT_TRUE(QFile::link(inHome("app/src"), inHome("shortcut")));

    using Project = ProjectScan::Project;
    const std::pair<QString, std::optional<Project>> cases[] = {
        {"app/src/deep", Project{app, true}},
        {"shortcut", Project{app, true}},
        {"linked", Project{app, true}},
        {"app/module", Project{inHome("app/module"), true}},
        {"notes", Project{inHome("notes"), false}},
        {"latin", Project{inHome("latin"), true}},
        {"orphan", {}},
        {".hidden/notes", {}},
        {"missing", {}},
        {"", {}},
        {"..", {}},
    };
    for (const auto& [folder, expected] : cases)
        EXPECT_EQ(ProjectScan::project(inHome(folder), Paths::home()), expected) << folder;
    // The worktree doesn't exist, so its project has to come from the path: what stands before
    // /.claude/worktrees.
    EXPECT_EQ(ProjectScan::root(inHome("notes/.claude/worktrees/gone/src"), Paths::home()), inHome("notes"));
}

} // namespace
} // namespace lumvane::test
