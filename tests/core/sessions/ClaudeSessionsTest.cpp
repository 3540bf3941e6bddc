/*
 * Checks how running coding agents are found from the records they leave in the home folder, and
 * how each session is named, ordered, resumed and given a status. Most tests write small JSON
 * records into a registry and then list it; a record counts only while its process lives and fits
 * the record. Antigravity, Grok and the Claude app keep their own files, so their tests lay out
 * those databases, logs and folders first. File ages are set by hand where the answer depends on
 * how recent something is.
 */
#include "core/sessions/ClaudeSessions.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/Subprocess.h"
#include "core/conversation/SideChat.h"
#include "core/sessions/ClaudeApp.h"
#include "core/sessions/GrokSessions.h"
#include "core/sessions/SessionControl.h"
#include "core/setup/CodingAgent.h"
#include "support/SqliteFile.h"
#include "support/TerminalProcess.h"
#include "support/Test.h"

#include <QFile>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

namespace lumvane::test {
namespace {

using testing::ElementsAre;

// A session can't have started before its process.
const qint64 soon = Dates::now().addDays(1).toMSecsSinceEpoch();

// Writes one registry record named after its id. By default it carries the test's own pid, which
// is sure to be alive; a pid or sessionId already in the record is overwritten.
void enrol(const QString& registry, const QString& id, QJsonObject record = {}, qint32 pid = ::getpid())
{
    record.insert("pid", pid);
    record.insert("sessionId", id);
    Files::write(registry + u'/' + id + ".json", Json::compact(record));
}

QStringList listed(const ClaudeSessions::Titles& titles = {})
{
    return Lists::mapped(ClaudeSessions::all(titles), &ClaudeSession::displayName);
}

// Sets the modification time the given number of minutes back; Qt needs the file open for this. A
// failed ASSERT here leaves only this helper, and the test goes on.
void age(const QString& path, int minutes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    file.setFileTime(Dates::now().addSecs(-minutes * 60), QFile::FileModificationTime);
}

TEST(ClaudeSessions, ASessionHashesOverEveryField)
{
    const ClaudeSession session{.pid = 7, .sessionID = "s1", .tool = "codex"};
    ClaudeSession other = session;
    EXPECT_EQ(qHash(session, 7), qHash(other, 7));
    // The seed is the same in both calls, so only the changed host can make the hashes differ.
    other.hostID = "h1";
    EXPECT_NE(qHash(session, 7), qHash(other, 7));
}

TEST(ClaudeSessions, ListAProcessUntilItDies)
{
    TerminalProcess agent("read x");
    enrol(ClaudeSessions::directory(), "abc",
          {{"status", "waiting"}, {"cwd", "/w/app"}, {"entrypoint", "cli"}, {"startedAt", 4.1e12}}, agent.pid());
    // This start, in 2023, lies before the process began, so the record belongs to an earlier
    // owner of the same pid and is left out. The record above has a start in 2099, which passes.
    enrol(ClaudeSessions::directory(), "inherited-pid", {{"startedAt", 1.7e12}}, agent.pid());

    const auto sessions = ClaudeSessions::all({});
    ASSERT_EQ(sessions.size(), 1);
    // The record has no name, so the last part of its working folder is shown.
    EXPECT_EQ(sessions[0].displayName(), "app");
    EXPECT_EQ(sessions[0].activity(), ClaudeSession::Activity::needsYou);
    EXPECT_EQ(sessions[0].statusWord(), "Needs you");
    EXPECT_EQ(sessions[0].whereLabel(), "Terminal");
    EXPECT_EQ(Dates::iso(sessions[0].startedAt.value()), "2099-12-03T16:53:20Z");

    Processes::terminate(agent.pid());
    // Termination takes a moment, and until it is done the session would still be listed.
    ASSERT_TRUE(waitUntil([&] { return !Processes::isAlive(agent.pid()); }));
    EXPECT_THAT(listed(), ElementsAre());
}

TEST(ClaudeSessions, LeaveOutOurOwnHeadlessRuns)
{
    QProcess ours;
    // cat without arguments runs until its input ends. Both records have the same entrypoint, so
    // it cannot be what hides this one: the script started from a terminal must stay listed.
    Subprocess::prepare(ours, "/bin/cat", {}, {});
    ours.start();
    ASSERT_TRUE(ours.waitForStarted());
    const TerminalProcess theirs("read x");
    enrol(ClaudeSessions::directory(), "a", {{"name", "usage"}, {"entrypoint", "sdk-cli"}}, qint32(ours.processId()));
    enrol(ClaudeSessions::directory(), "b", {{"name", "script"}, {"entrypoint", "sdk-cli"}}, theirs.pid());
    EXPECT_TRUE(waitUntil([] { return listed() == QStringList{"script"}; }));
    Subprocess::stopAndWait(ours);
}

TEST(ClaudeSessions, BadRecordsHideNoOthers)
{
    const QByteArray pid = QByteArray::number(::getpid());
    // In turn: cut-off JSON, a pid given as text, an empty id, a print run, pid 0, a pid of 2^32 +
    // 1 that would become 1 if cut to 32 bits, and bytes that are not UTF-8.
    const QByteArrayList records{
        R"({"pid":)" + pid + R"(,"sessionId":"half)",
        R"({"pid":")" + pid + R"(","sessionId":"text-pid"})",
        R"({"pid":)" + pid + R"(,"sessionId":""})",
        R"({"pid":)" + pid + R"(,"sessionId":"batch","kind":"print"})",
        R"({"pid":0,"sessionId":"zero"})",
        R"({"pid":4294967297,"sessionId":"wraps-to-init"})",
        "\xff\xfe[",
    };
    for (qsizetype index = 0; index < records.size(); ++index)
        writeInHome(".claude/sessions/" + QString::number(index) + ".json", records[index]);
    // A file still being written, under a name that does not end in .json, is passed over though
    // its content is valid.
    writeInHome(".claude/sessions/next.json.tmp", R"({"pid":)" + pid + R"(,"sessionId":"next"})");
    // Opening a pipe that nobody writes to would normally block for ever, so listing must not try
    // to read it that way.
    ASSERT_EQ(::mkfifo(qPrintable(inHome(".claude/sessions/pipe.json")), 0600), 0);
    // 1 << 34 bytes is 16 GiB, far more than a registry record should make the program load.
    ASSERT_TRUE(QFile::resize(writeInHome(".claude/sessions/huge.json", "{"), qint64(1) << 34));
    // A name that is not text counts as none, which leaves the tool's name and the first eight
    // characters of the id.
    enrol(ClaudeSessions::directory(), "0123456789", {{"name", 7}});

    EXPECT_THAT(listed(), ElementsAre("Claude Code 01234567"));
}

TEST(ClaudeSessions, SortNewestFirstAndTakeCodexTitlesFromTheEndOfItsIndex)
{
    // Without a start time a session sorts last. The next two share a start, and the expected list
    // fixes their order as well.
    enrol(ClaudeSessions::directory(), "a", {{"name", "undated"}});
    enrol(ClaudeSessions::directory(), "b", {{"name", "tie"}, {"startedAt", soon + 1000}});
    enrol(ClaudeSessions::codexDirectory(), "c", {{"name", ""}, {"startedAt", soon + 1000}, {"tool", "codex"}});
    enrol(ClaudeSessions::codexDirectory(), "d", {{"name", "own"}, {"startedAt", soon + 2000}, {"tool", "codex"}});
    const QString index = writeInHome(".codex/session_index.jsonl", R"({"id":"cut","thread_name":"x"}
{"id":"c","thread_name":"first"}
{"id":"d","thread_name":"unused"}
{"id":"c","thread_name":"renamed"}
)");

    // Reading five bytes less than the whole file cuts into the first line, which then no longer
    // parses, so "cut" gets no title. Of the two lines for "c" the later wins; "d" has a name of
    // its own and keeps it.
    const auto titles = ClaudeSessions::codexTitles(ClaudeSessions::codexIndexURL(), *Files::size(index) - 5);
    EXPECT_FALSE(titles.contains("cut"));
    EXPECT_THAT(listed(titles), ElementsAre("own", "renamed", "tie", "undated"));
}

TEST(ClaudeSessions, AntigravityLeavesOutChildrenAndStaleAppConversations)
{
    // The age goes into the status time, while the start is the same for all, so only the former
    // can make a conversation stale.
    const auto add = [](const QString& id, const QString& entrypoint, int hoursAgo) {
        const qint64 updated = Dates::now().addSecs(-hoursAgo * 3600).toMSecsSinceEpoch();
        enrol(ClaudeSessions::antigravityDirectory(), id,
              {{"name", id}, {"entrypoint", entrypoint}, {"startedAt", soon}, {"statusUpdatedAt", updated}});
    };
    add("app", "antigravity-desktop", 1);
    add("child", "cli", 0);
    // At 13 hours an app conversation is dropped, while the terminal one below stays at 99,
    // because age counts only against the app's.
    add("stale", "antigravity-desktop", 13);
    add("terminal", "cli", 99);
    add("untitled", "cli", 0);
    const QString table = "CREATE TABLE conversation_summaries (conversation_id, title, parent_conversation_id);"
                          "INSERT INTO conversation_summaries VALUES ";
    // The title here wins over "Third" in the database further down. A NULL title leaves the
    // record's own name, "untitled".
    SqliteFile(inHome(".gemini/antigravity/conversation_summaries.db"),
               table + "('app','First',''), ('untitled',NULL,NULL)");
    // Not a database at all; it must not keep the titles in the other two from being read.
    writeInHome(".gemini/antigravity-cli/conversation_summaries.db", QByteArray(5000, 'x'));
    // Kept open in write-ahead mode, so its rows may still lie in the log beside the main file.
    // They have to be read from there, both for the title and for the parent that marks "child" as
    // a child.
    const SqliteFile open(inHome(".gemini/antigravity-ide/conversation_summaries.db"),
                          "PRAGMA journal_mode = WAL;" + table
                              + "('app','Third',''), ('child','C','app'), ('terminal','In the log',NULL)");

    EXPECT_THAT(listed(), ElementsAre("First", "In the log", "untitled"));
    EXPECT_THAT(
        Lists::mapped(ClaudeSessions::antigravity(ClaudeSessions::antigravityDirectory()), &ClaudeSession::displayName),
        ElementsAre("First", "In the log", "untitled"));
}

TEST(ClaudeSession, FallsBackToItsOwnWords)
{
    // A status without a fixed label is shown in its own words, each with a capital first letter
    // and the rest in lower case.
    EXPECT_EQ(ClaudeSession{.status = Word<ClaudeSession::Status>("compacting the LOG")}.statusWord(),
              "Compacting The Log");
    // Words lie between blanks, tabs and line breaks; a no-break space joins its two.
    EXPECT_EQ(
        ClaudeSession{.status = Word<ClaudeSession::Status>(QStringLiteral("tool\u00a0call\tdone\nnow\u2028here"))}
            .statusWord(),
        QStringLiteral("Tool\u00a0call\tDone\nNow\u2028Here"));
    EXPECT_EQ(ClaudeSession().statusWord(), "Idle");
    EXPECT_EQ(ClaudeSession{.entrypoint = "jetbrains-idea"}.whereLabel(), "JetBrains");
    // An unknown entrypoint is shown as it stands, and an empty one gives way to the tool's name.
    EXPECT_EQ(ClaudeSession{.entrypoint = "zed"}.whereLabel(), "zed");
    EXPECT_EQ((ClaudeSession{.entrypoint = "", .tool = "agy"}.whereLabel()), "Antigravity");
}

// Each tool's session is resumed with its own words, reached by its terminal or its hooks, and completed with its
// own skill words.
TEST(ClaudeSession, EachToolResumesAndTakesInputItsOwnWay)
{
    using Words = CodingAgent::SkillWords;
    struct Case {
        QString tool;
        QStringList resumed;
        bool typingOnly;
        bool sideChats;
        Words skillWords;
    };
    // Tool names match exactly: "Codex" with a capital, an unknown name and an empty one are all
    // resumed the way claude is, yet get no side chats.
    const QList<Case> cases{
        {"claude", {"claude", "--resume", "abc"}, false, true, Words::claude},
        {"codex", {"codex", "resume", "abc"}, false, true, Words::codex},
        {"agy", {"agy", "--conversation", "abc"}, false, false, Words::antigravity},
        {"grok", {"grok", "--resume", "abc"}, true, false, Words::claude},
        {"opencode", {"opencode", "--session", "abc"}, true, false, Words::claude},
        {"vore", {"vore", "resume", "abc"}, false, false, Words::claude},
        {"pi", {"pi", "--session", "abc"}, false, false, Words::claude},
        {"kiro-cli", {"claude", "--resume", "abc"}, false, false, Words::claude},
        {"Codex", {"claude", "--resume", "abc"}, false, false, Words::claude},
        {"", {"claude", "--resume", "abc"}, false, false, Words::claude},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.tool.toStdString());
        const ClaudeSession session{.sessionID = "abc", .tool = test.tool};
        EXPECT_EQ(SessionControl::resumed(session).argv, test.resumed);
        EXPECT_EQ(session.takesTypingOnly(), test.typingOnly);
        EXPECT_EQ(SideChat::supports(session), test.sideChats);
        const CodingAgent row = CodingAgent::of(test.tool);
        EXPECT_EQ(row.skillWords, test.skillWords);
    }
}

TEST(GrokSessions, FindTheirFoldersAndCountEachIdOnce)
{
    // Only pid 1 counts as running below, and three of the four ids come back. "bare" has no
    // folder of its own in the record, so its files must be searched for; "full" has one.
    writeInHome(".grok/active_sessions.json", R"([
        {"session_id":"dead","pid":9}, {"session_id":"dead","pid":1},
        {"session_id":"bare","pid":1}, {"session_id":"../sessions","pid":1},
        {"session_id":"full","pid":1,"cwd":"/w/é b","opened_at":"2026-01-02T03:04:05.123456+00:00"}])");
    // The same id under another project: the record's cwd must decide, or this title would be
    // taken.
    writeInHome(".grok/sessions/!other/full/summary.json", R"({"generated_title":"Wrong folder"})");
    writeInHome(".grok/sessions/!other/bare/summary.json", R"({"generated_title":"Searched"})");
    // The folder name is the cwd with its slashes and space percent-encoded and the é left alone.
    // An empty generated title gives way to the summary.
    writeInHome(".grok/sessions/%2Fw%2Fé%20b/full/summary.json",
                R"({"generated_title":"","session_summary":"Summary"})");
    writeInHome(".grok/sessions/%2Fw%2Fé%20b/full/chat_history.jsonl",
                R"({"type":"assistant","content":"Reply"})"
                "\n"
                R"({"type":"assistant","content":""})");

    const auto sessions = GrokSessions::running(GrokSessions::home(), [](qint32 pid) { return pid == 1; });
    ASSERT_EQ(sessions.size(), 3);
    EXPECT_EQ(sessions[0].name, "Summary");
    // The path follows from the folder found; no updates.jsonl has been written there.
    EXPECT_EQ(sessions[0].transcript, inHome(".grok/sessions/%2Fw%2Fé%20b/full/updates.jsonl"));
    // The newest reply is empty, so the one before it is taken.
    EXPECT_EQ(GrokSessions::lastReply(sessions[0]), "Reply");
    EXPECT_EQ(sessions[1].name, "Searched");
    EXPECT_EQ(sessions[2].transcript, std::nullopt);
    EXPECT_EQ(sessions[2].status, ClaudeSession::Status::idle);
}

TEST(GrokSessions, TakeTheirStatusFromTheNewestTellingUpdate)
{
    const auto update = [](const QByteArray& kind, const QByteArray& event = {}) -> QByteArray {
        return R"({"params":{"update":{"sessionUpdate":")" + kind + R"(","event_name":")" + event + "\"}}}\n";
    };
    using enum ClaudeSession::Status;
    // A tool call means busy at 29 minutes but not at 31, while a request for permission still
    // waits after 99. A line cut off at the end and a hook of no interest are skipped in favour of
    // the update before them. In the last row 32,768 line breaks push the call out of the stretch
    // at the end of the log that is searched.
    const std::tuple<QByteArray, int, ClaudeSession::Status> cases[] = {
        {update("turn_completed") + update("tool_call") + R"({"params":)", 29, busy},
        {update("tool_call"), 31, idle},
        {update("x_permission_request") + update("hook_execution", "other"), 99, waiting},
        {update("tool_call") + update("hook_execution", "stop"), 0, idle},
        {update("tool_call") + QByteArray(32'768, '\n'), 0, idle},
    };
    for (const auto& [log, minutes, expected] : cases) {
        const QString path = writeInHome("updates.jsonl", log);
        age(path, minutes);
        EXPECT_EQ(GrokSessions::status(path), expected) << log.left(200).toStdString();
    }
}

TEST(ClaudeApp, FindsSessionsAndSideChatParents)
{
    const auto write = [](const QString& id, const QByteArray& record, int minutes) {
        age(writeInHome(".config/Claude/claude-code-sessions/a/b/" + id + ".json", record), minutes);
    };
    // Three records from oldest to newest. The first two both carry the id "abc", so the newer,
    // local_2, is chosen; the third is newer still but mentions it only in a note.
    write("local_1", R"({"sessionId":"local_1","cliSessionId":"abc","spawnedFrom":{"sessionId":"local_0"}})", 3);
    write("local_2", R"({"sessionId":"local_2","cliSessionId":"abc"})", 2);
    write("local_3", R"({"sessionId":"local_3","note":"abc","spawnedFrom":{"btw":true,"sessionId":"local_2"}})", 1);
    const QString folder = ClaudeApp::sessionsDirectory();

    EXPECT_EQ(ClaudeApp::appSessionID("abc", folder), "local_2");
    // local_1 was spawned from another session but lacks the btw mark, so it is no side chat.
    // "../b/local_3" would lead to an existing record by way of its path, and must not be accepted
    // as an id.
    EXPECT_EQ(ClaudeApp::sideChatParents({"local_1", "local_3", "../b/local_3"}, folder),
              (QHash<QString, QString>{{"local_3", "local_2"}}));
    EXPECT_EQ(ClaudeApp::link("local_2"), QUrl("claude://code/continue?session=local_2"));
    // A line break at the end is enough to refuse the link, a case that a pattern ending in $ can
    // let through.
    EXPECT_FALSE(ClaudeApp::link("local_2\n"));
}

} // namespace
} // namespace lumvane::test
