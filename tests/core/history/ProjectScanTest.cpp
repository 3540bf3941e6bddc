/*
 * Tests how past conversations of Claude, Codex, Vore and Pi are found on disk and grouped into
 * projects. The fixture writes each tool's files with a chosen age, and ProjectScan::find() turns
 * them into projects with a count and a list of sessions. The count is wider than the list: old,
 * untitled and automatic conversations are counted but not listed. The remaining tests check
 * equality and hashes, the command that resumes a session, the text search for a JSON value and
 * the rule for suggesting a project.
 */
#include "core/history/ProjectScan.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "core/conversation/SideChat.h"
#include "support/Test.h"

#include <QFile>

namespace lumvane::test {
namespace {

using ProjectScan::From;
using testing::ElementsAre;

struct HistoryScan : testing::Test {
    const QString home = Paths::home();
    // A fixed time makes ages exact, so the limits of 30 and 90 days can be tested on the day
    // itself.
    const QDateTime now = *Dates::parseISO("2026-04-01T00:00:00Z");
    const QString app = makeRepository("code/app");

    // "$APP" in the content stands for the repository.
    QString write(const QString& relative, int daysAgo, QByteArray content) const
    {
        QFile file(writeInHome(relative, content.replace("$APP", app.toUtf8()).replace("$HOME", home.toUtf8())));
        file.open(QIODevice::ReadOnly);
        // A conversation's age is its file's modification time, so this has to come after the
        // content is written. Qt can set it only while the file is open.
        file.setFileTime(now.addDays(-daysAgo), QFileDevice::FileModificationTime);
        return file.fileName();
    }

    void claude(const QString& id, int daysAgo, const QByteArray& rest) const
    {
        // The first line gives the folder, and the file's name gives the session's id.
        write(".claude/projects/app/" + id + ".jsonl", daysAgo, "{\"cwd\":\"$APP\"}\n" + rest);
    }

    void codex(const QByteArray& id, int daysAgo, const QByteArray& fields) const
    {
        // The id is read from the payload. The date in the path is the same for every file and has
        // no bearing on the age.
        write(".codex/sessions/2026/03/01/rollout-" + id + ".jsonl", daysAgo,
              R"({"payload":{"id":")" + id + "\"," + fields + "}}\n");
    }

    void vore(const QString& id, int daysAgo, const QByteArray& content) const
    {
        write(".local/share/vore/sessions/a/b/c/" + id + "/session.jsonl", daysAgo, content);
    }

    QString pi(const QByteArray& id, int daysAgo, const QByteArray& rest) const
    {
        return write(".pi/agent/sessions/app/" + id + ".jsonl", daysAgo,
                     R"({"type":"session","id":")" + id + "\",\"cwd\":\"$APP\"}\n" + rest);
    }

    static QByteArray piPrompt(const QByteArray& content)
    {
        return R"({"type":"message","message":{"role":"user","content":)" + content + "}}\n";
    }

    FoundProject onlyProject() const
    {
        const auto projects = ProjectScan::find(home, now, {});
        // This check doesn't end the test, and value(0) gives an empty project if none was found,
        // so a failure is reported instead of a crash.
        EXPECT_EQ(projects.size(), 1);
        return projects.value(0);
    }

    QStringList titles() const { return Lists::mapped(onlyProject().sessions, &PastSession::title); }
};

TEST_F(HistoryScan, FourToolsInARepositoryAndItsWorktreeAreOneProject)
{
    // The repository exists already, but without a conversation it isn't a project.
    EXPECT_FALSE(ProjectScan::hasHistory(home, {}));
    EXPECT_THAT(ProjectScan::find(home, now, {}), testing::IsEmpty());

    const QString worktree = inHome("code/feature");
    // Sessions in the worktree belong to the main repository's project but keep their own folder,
    // so that they resume where they ran.
    git(app, {"worktree", "add", "-b", "feature", worktree});
    claude("c", 4, R"({"aiTitle":"Claude"})");
    codex("x", 1, R"("cwd":"$HOME/code/feature")");
    // The later name for a thread wins, and the broken line between them costs nothing but itself.
    write(".codex/session_index.jsonl", 0,
          "{\"id\":\"x\",\"thread_name\":\"Old\"}\n{broken\n{\"id\":\"x\",\"thread_name\":\"Codex\"}\n");
    vore("v", 3, R"({"workspace_root":"$HOME/code/feature","displayText":"Vore"})");
    const QString piFile = pi("p", 2, piPrompt(R"("Pi")"));
    // None of these may count. They are newer than the real sessions, so a single one let through
    // would change the project's count or its last use.
    for (const QString folder : {".claude/projects/other", ".codex/sessions/2026/03/02", ".pi/agent/sessions"}) {
        write(folder + "/cut.jsonl", 0, R"({"cwd":"$APP)");
        write(folder + "/binary.jsonl", 0, QByteArray("\xff\0\xfe", 3));
        write(folder + "/empty.jsonl", 0, "");
        Files::makeFolder(inHome(folder + "/folder.jsonl"));
    }

    // The newest comes first. Only Pi's session carries its file, which is then used to resume it.
    const QList<PastSession> sessions{
        {"x", "codex", "Codex", worktree, now.addDays(-1), {}},
        {"p", "pi", "Pi", app, now.addDays(-2), piFile},
        {"v", "vore", "Vore", worktree, now.addDays(-3), {}},
        {"c", "claude", "Claude", app, now.addDays(-4), {}},
    };
    EXPECT_EQ(onlyProject(), (FoundProject{app, true, 4, now.addDays(-1), sessions}));
    EXPECT_TRUE(ProjectScan::hasHistory(home, {}));
    EXPECT_EQ(sessions[0].agent(), (NewAgent{.argv = {"codex", "resume", "x"}, .cwd = worktree, .taskLabel = "Codex"}));
    EXPECT_THAT(sessions[1].agent().argv, ElementsAre("pi", "--session", piFile));
    EXPECT_THAT(sessions[2].agent().argv, ElementsAre("vore", "resume", "v"));
    EXPECT_THAT(sessions[3].agent().argv, ElementsAre("claude", "--resume", "c"));
}

TEST_F(HistoryScan, CountsMoreThanItLists)
{
    // An empty custom title is passed over, and the later of the two generated titles wins over
    // the earlier one and over the last prompt.
    claude("named", 1, R"({"aiTitle":"Early"} {"customTitle":"","aiTitle":"Late","lastPrompt":"no"})");
    // The title is the first line that isn't empty, cut to 80 characters; "é" takes two bytes, so
    // counting bytes would give a different cut.
    claude("prompted", 29, R"({"lastPrompt":"\n)" + QByteArray("é").repeated(90) + R"(\nmore"})");
    // At exactly 30 days a conversation is no longer listed but still counts; at 90 days it
    // doesn't count either.
    claude("old", 30, R"({"aiTitle":"no"})");
    claude("uncounted", 90, R"({"aiTitle":"no"})");
    claude("scripted", 1, R"({"entrypoint":"sdk-cli","aiTitle":"no"})");
    // An id like an option couldn't be passed to the tool for resuming, so it isn't offered.
    claude("--option", 1, R"({"aiTitle":"no"})");
    claude("fork", 1, R"({"aiTitle":"no"})");
    // Copies made for side chats are known by their ids in the saved chat, and those conversations
    // are kept out of the list.
    SideChat chat;
    chat.copies = {"fork", "codex-fork"};
    chat.save(SideChat::directory());
    claude("untitled", 1, "");
    codex("nameless", 1, R"("cwd":"$APP")");
    codex("exec", 1, R"("cwd":"$APP","originator":"codex_exec")");
    // A fork of a terminal's conversation keeps its name and its origin.
    codex("codex-fork", 1, R"("forked_from_id":"x","cwd":"$APP","originator":"codex-tui","source":"exec")");
    write(".codex/session_index.jsonl", 0,
          "{\"id\":\"exec\",\"thread_name\":\"no\"}\n{\"id\":\"codex-fork\",\"thread_name\":\"no\"}\n");
    pi("woken", 1, piPrompt(R"("Lumvane woke you, because")"));
    // Twelve conversations were written, and only the one 90 days old is left out of the count.
    EXPECT_EQ(onlyProject().conversations, 11);
    EXPECT_THAT(titles(), ElementsAre("Late", QString("é").repeated(80)));
}

TEST_F(HistoryScan, ACodexThreadIndexThatIsNotUtf8NamesNoThread)
{
    codex("x", 1, R"("cwd":"$APP")");
    write(".codex/session_index.jsonl", 0, "{\"id\":\"x\",\"thread_name\":\"Codex\"}\n");
    EXPECT_THAT(titles(), ElementsAre("Codex"));
    // The bad byte is in the line for "y", yet the name of "x" is lost too: the index is read as a
    // whole or not at all. The conversation itself still counts.
    write(".codex/session_index.jsonl", 0,
          "{\"id\":\"x\",\"thread_name\":\"Codex\"}\n{\"id\":\"y\",\"thread_name\":\"\xff\"}\n");
    EXPECT_EQ(onlyProject().conversations, 1);
    EXPECT_THAT(titles(), testing::IsEmpty());
}

TEST_F(HistoryScan, VoreIsDescribedByItsIndexFirst)
{
    makeRepository(".lumvane/own");
    // The index's folder goes before the session's own, or "indexed" would end up in "/gone". A
    // subagent's session isn't counted, nor is one a folder too deep or one in Lumvane's own
    // folder.
    write(".lumvane/vore-sessions.json", 0,
          R"({"sessions":{"indexed":{"title":"Index","workspaceRoot":"$APP"},"helper":{"kind":"subagent"}}})");
    vore("indexed", 1, R"({"workspaceRoot":"/gone","displayText":"no"})");
    vore("bare", 2, R"({"workspaceRoot":"$APP"})");
    vore("helper", 1, R"({"workspaceRoot":"$APP"})");
    vore("too/deep", 1, R"({"workspaceRoot":"$APP"})");
    vore("ours", 1, R"({"workspaceRoot":"$HOME/.lumvane/own"})");
    EXPECT_EQ(onlyProject().conversations, 2);
    EXPECT_THAT(titles(), ElementsAre("Index", "Vore Code conversation"));
}

TEST_F(HistoryScan, PiIsTitledByItsLatestNameOrFirstPrompt)
{
    const auto named = [](const QByteArray& name) { return R"({"type":"session_info","name":")" + name + "\"}\n"; };
    // The bulk keeps a name far from the end of its file, and in "picture" it makes the prompt's
    // line very long. Both titles must be found all the same.
    const QByteArray bulk(300'000, 'a');
    pi("twice", 1, named("First") + named(" Second "));
    pi("early", 2, named("In the head") + bulk);
    // The blank name below doesn't count, so the first prompt is used. Its image has no text and
    // is skipped, and of the text only the first line with words is kept.
    pi("blank", 3, piPrompt(R"([{"type":"image"},{"type":"text","text":"\nPrompt\nmore"}])") + named(" "));
    pi("picture", 4, piPrompt(R"([{"type":"text","text":"Look"},{"data":")" + bulk + "\"}]"));
    pi("silent", 5, "");
    EXPECT_THAT(titles(), ElementsAre("Second", "In the head", "Prompt", "Look", "Pi conversation"));

    // A variable with nothing but blanks counts as unset, so the folder is derived from the other
    // one. Once set, it goes first, with the spaces trimmed and "~" expanded.
    Environment environment{{"PI_CODING_AGENT_SESSION_DIR", " \t"}, {"PI_CODING_AGENT_DIR", "/data"}};
    EXPECT_EQ(ProjectScan::piSessions(home, environment), "/data/sessions");
    environment["PI_CODING_AGENT_SESSION_DIR"] = " ~/talks ";
    EXPECT_EQ(ProjectScan::piSessions(home, environment), inHome("talks"));
}

// Equal values are one in a set, and every field tells two apart: a missing file differs from an empty one.
TEST(PastSession, AndItsProjectHashByEveryField)
{
    const PastSession session{"a", "pi", "Title", "/src/app", Dates::now(), "/x.jsonl"};
    QList<PastSession> others(6, session);
    others[0].id = "b";
    others[1].tool = "codex";
    others[2].title = "Other";
    others[3].folder = "/src/other";
    others[4].lastUsed = session.lastUsed.addSecs(1);
    others[5].file = std::nullopt;
    PastSession empty = session;
    empty.file = "";
    others << empty;
    for (const PastSession& other : others)
        EXPECT_NE(qHash(other), qHash(session)) << other.id.toStdString();
    // Seven that differ, plus one for the two equal sessions added next, make eight.
    QSet<PastSession> sessions(others.begin(), others.end());
    sessions << session << PastSession(session);
    EXPECT_EQ(sessions.size(), 8);

    const FoundProject project{"/src/app", true, 2, session.lastUsed, {session}};
    QList<FoundProject> projects(4, project);
    projects[0].isRepository = false;
    projects[1].conversations = 3;
    projects[2].sessions = {};
    // The projects differ only inside a session, by its missing file, so the hash has to reach
    // down into the sessions.
    projects[3].sessions = {others[5]};
    for (const FoundProject& other : projects)
        EXPECT_NE(qHash(other), qHash(project));
    QSet<FoundProject> found(projects.begin(), projects.end());
    found << project << FoundProject(project);
    EXPECT_EQ(found.size(), 5);
}

// A conversation of a tool that can resume it goes back to that tool, never to another's.
TEST(PastSession, ResumesThroughItsOwnToolElseCodex)
{
    // Pi resumes by file if there is one and by id otherwise. Names must match exactly: "CLAUDE"
    // is as unknown as "fx", and both fall back to codex.
    const QList<std::tuple<QString, std::optional<QString>, QStringList>> cases{
        {"claude", {}, {"claude", "--resume", "a"}}, {"codex", {}, {"codex", "resume", "a"}},
        {"vore", {}, {"vore", "resume", "a"}},       {"pi", "/s/a.jsonl", {"pi", "--session", "/s/a.jsonl"}},
        {"pi", {}, {"pi", "--session", "a"}},        {"agy", {}, {"agy", "--conversation", "a"}},
        {"grok", {}, {"grok", "--resume", "a"}},     {"opencode", {}, {"opencode", "--session", "a"}},
        {"fx", {}, {"codex", "resume", "a"}},        {"CLAUDE", {}, {"codex", "resume", "a"}},
    };
    for (const auto& [tool, file, argv] : cases) {
        SCOPED_TRACE(tool.toStdString());
        EXPECT_EQ((PastSession{"a", tool, "T", "/f", {}, file}.agent().argv), argv);
    }
}

TEST(HistoryValue, TriesOneOccurrenceOnly)
{
    // Spaces after the colon are allowed, and escapes are decoded: the quote, the "é" and the
    // backslash.
    EXPECT_EQ(ProjectScan::value("cwd", R"({"cwd":  "a\"\u00e9\\","cwd":"b"})"), "a\"é\\");
    EXPECT_EQ(ProjectScan::value("cwd", R"({"cwd":"a","cwd":"b"})", From::end), "b");
    // From the end, the last occurrence decides even if it has no usable string; an earlier "a"
    // isn't taken instead, since it would be out of date. A space before the colon means the key
    // isn't recognised.
    for (const char* text : {R"("cwd" :"a")", R"("cwd":"a","cwd":null)", R"("cwd":"a","cwd":"cut\)", R"("cwd":)"})
        EXPECT_EQ(ProjectScan::value("cwd", text, From::end), std::nullopt) << text;
}

// Ticked for import: a repository with at least three conversations, used within the last 30 days.
TEST(FoundProject, IsSuggestedWhenARecentRepositoryHasSeveralConversations)
{
    const QDateTime now = *Dates::parseISO("2026-04-01T00:00:00Z");
    // 2,592,000 seconds. The limit itself is outside: one second less is suggested, exactly this
    // much isn't.
    constexpr qint64 month = 30LL * 24 * 60 * 60;
    const struct {
        bool isRepository;
        int conversations;
        qint64 secondsAgo;
        bool suggested;
    } cases[] = {
        {true, 3, month - 1, true},
        {true, 3, month, false},
        {true, 2, 60, false},
        {false, 9, 60, false},
    };
    for (const auto& each : cases) {
        const FoundProject project{"/code/shop", each.isRepository, each.conversations, now.addSecs(-each.secondsAgo)};
        EXPECT_EQ(project.suggested(now), each.suggested) << each.conversations << " " << each.secondsAgo;
    }
}

} // namespace
} // namespace lumvane::test
