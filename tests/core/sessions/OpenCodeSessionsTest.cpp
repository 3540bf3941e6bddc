/*
 * Checks how running opencode processes are matched with the sessions in its SQLite database, and
 * how status and conversation pages are read from there. The matching test runs a shell under
 * opencode's name, so that real processes carry the arguments to be interpreted. The others fill
 * the tables directly and read them back, often while the writer is still open, as it is when
 * opencode runs. A missing database and a locked one give different answers.
 */
#include "core/sessions/OpenCodeSessions.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "core/sessions/Database.h"
#include "core/transcripts/OpenCodePages.h"
#include "core/transcripts/Transcripts.h"
#include "support/SqliteFile.h"
#include "support/TerminalProcess.h"
#include "support/Test.h"

#include <QCoreApplication>
#include <QFile>

namespace lumvane::test {
namespace {

using testing::ElementsAre;

// Gives the time in milliseconds since 1970, as text ready for SQL; a negative number of minutes
// lies in the future.
QString minutesAgo(int minutes)
{
    return QString::number(Dates::now().addSecs(-minutes * 60).toMSecsSinceEpoch());
}

TEST(OpenCodeSessions, MatchProcessesWithSessions)
{
    // A shell under opencode's name, which takes its first argument for a script.
    ASSERT_TRUE(QFile::link("/bin/sh", inHome("opencode")));
    // Both scripts report that they are ready and then wait for input, so the process is still
    // there when it is looked for.
    for (const QString script : {"idle", "run"})
        writeInHome(script, "echo ready; read x");
    Files::makeFolder(inHome("bin"));
    Files::makeFolder(inHome("app"));
    SqliteFile database(OpenCodeSessions::database(), openCodeSchema);
    // The last two columns are the parent and the archive mark. "child" and "archived" are newer
    // than "old" but must not be chosen.
    const auto add = [&](const QString& id, const QString& folder, int age, const QString& rest = "NULL, NULL") {
        database.run(QString("INSERT INTO session VALUES ('%1', 'Title %1', '%2', %3, %4)")
                         .arg(id, folder, minutesAgo(age), rest));
    };
    // The pid makes the id differ between test programs that run at the same time.
    const QString named = "named" + QString::number(QCoreApplication::applicationPid());
    add("old", inHome("app"), 60);
    add("child", inHome("app"), 0, "'old', NULL");
    add("archived", inHome("app"), 0, "NULL, 1");
    add(named, "/elsewhere", 600);
    const auto sessions = [](const QString& arguments) {
        // exec replaces the shell, so the process found is opencode itself, with the arguments as
        // given.
        const QByteArray script = "cd; exec ./opencode " + arguments.toUtf8();
        TerminalProcess first(script);
        TerminalProcess second(script);
        EXPECT_TRUE(first.waitForOutput("ready") && second.waitForOutput("ready"));
        // The list is made before the two processes go out of scope. Both have the same arguments,
        // yet a session they share is expected once.
        return OpenCodeSessions::running(OpenCodeSessions::database());
    };
    const auto found = [&](const QString& arguments) {
        return Lists::mapped(sessions(arguments), &ClaudeSession::sessionID);
    };

    // "old" was last used an hour before these processes began, so without --continue it is not
    // theirs.
    EXPECT_THAT(found("idle app"), ElementsAre());
    // "bin" is the value of --model and not the folder, and bin/../app must be resolved before it
    // is compared.
    EXPECT_THAT(found("idle --model bin --continue bin/../app"), ElementsAre("old"));
    // The run command never stands for an open session, even with --continue.
    EXPECT_THAT(found("run --continue app"), ElementsAre());
    EXPECT_THAT(found("idle -s " + named), ElementsAre(named));
    EXPECT_THAT(found("idle --session=" + named), ElementsAre(named));
    // Dated a minute ahead, so it is newer than the processes that start next and is matched by
    // folder. The -s that follows has no value and is ignored.
    add("fresh", inHome("app"), -1);
    EXPECT_THAT(found("idle app -s"), ElementsAre("fresh"));

    // Only a missing title and opencode's own placeholder leave a session unnamed.
    database.run(
        "INSERT INTO session VALUES ('untitled', NULL, '/e', 0, NULL, NULL), ('blank', '', '/e', 0, NULL, NULL),"
        " ('placeholder', 'New session - 2026-01-02', '/e', 0, NULL, NULL)");
    const std::pair<QString, std::optional<QString>> titles[] = {
        {"untitled", std::nullopt}, {"blank", ""}, {"placeholder", std::nullopt}};
    for (const auto& [id, name] : titles)
        EXPECT_EQ(sessions("idle -s " + id).value(0).name, name) << id.toStdString();
}

TEST(OpenCodeSessions, KeepTheirDatabaseWhereOpenCodeDoes)
{
    EXPECT_EQ(OpenCodeSessions::database(), inHome(".local/share/opencode/opencode.db"));
    // The variable is used as it stands, even when it is relative; set but empty, it counts as
    // unset.
    for (const QString folder : {"/data", "data"}) {
        qputenv("XDG_DATA_HOME", folder.toUtf8());
        EXPECT_EQ(OpenCodeSessions::database(), folder + "/opencode/opencode.db");
    }
    qputenv("XDG_DATA_HOME", "");
    EXPECT_EQ(OpenCodeSessions::database(), inHome(".local/share/opencode/opencode.db"));
}

TEST(OpenCodeSessions, AreBusyWhileAnAnswerIsDue)
{
    SqliteFile writer(OpenCodeSessions::database(), openCodeSchema);
    auto reader = Database::open(OpenCodeSessions::database());
    using enum ClaudeSession::Status;
    // An unanswered question is busy, and so is an answer begun 10 minutes ago; after 40 minutes
    // without an end it is taken as abandoned. Data that does not parse counts as idle.
    const std::pair<QString, ClaudeSession::Status> cases[] = {
        {R"({"role":"user"})", busy},
        {R"({"time":{"created":)" + minutesAgo(10) + "}}", busy},
        {R"({"time":{"created":)" + minutesAgo(40) + "}}", idle},
        {R"({"time":{"completed":1,"created":)" + minutesAgo(1) + "}}", idle},
        {"damaged", idle},
    };
    // The rows stay in the table, so each gets a later time than the last to be the newest.
    for (int time = 0; const auto& [data, expected] : cases) {
        writer.run(QString("INSERT INTO message VALUES ('m', 's', %1, '%2')").arg(QString::number(++time), data));
        EXPECT_EQ(OpenCodeSessions::status(reader.value(), "s"), expected) << data;
    }
}

TEST(OpenCodePages, ShowTextPartsAndThePlanWhileTheLogIsOpen)
{
    const QString path = OpenCodeSessions::database();
    SqliteFile database(path, openCodeSchema);
    // Expected from this: the skill tag and outer blanks go, synthetic and tool parts are left
    // out, and the text parts of one message are joined by a blank line. Message 3 holds only a
    // tool call, so it yields no entry.
    database.run(R"(
        INSERT INTO message VALUES ('1','s',1000,'{"role":"user"}'), ('2','s',2000,'{}'), ('3','s',3000,'{}'),
            ('4','s',4000,'{"role":"user"}'), ('5','other',5000,'{}');
        INSERT INTO part VALUES ('a','1','{"type":"text","text":"Hi <skill>x</skill>"}'),
            ('b','2','{"type":"text","text":" One "}'), ('c','2','{"type":"text","text":"no","synthetic":true}'),
            ('d','2','{"type":"text","text":"Two"}'), ('e','3','{"type":"tool","text":"no"}'),
            ('f','4','{"type":"text","text":"Thanks"}'), ('g','5','{"type":"text","text":"no"}');
        INSERT INTO todo VALUES ('s','Second','in_progress',2), ('s','First','completed',1);)");

    const auto page = OpenCodePages::page("s", path, 400).value();
    EXPECT_THAT(Lists::mapped(page.entries, &TranscriptEntry::text), ElementsAre("Hi", "One\n\nTwo", "Thanks"));
    EXPECT_FALSE(page.hasEarlier);
    // Steps follow their position and not the order of insertion, so the second is the one in
    // progress.
    EXPECT_EQ(page.plan.value().steps.at(1), page.plan->current());
    EXPECT_EQ(Transcripts::lastReply({.sessionID = "s", .tool = "opencode"}), "One\n\nTwo");
    // The conversation lives in the database, so there is no transcript file to point to.
    EXPECT_EQ(Transcripts::file({.sessionID = "s", .tool = "opencode"}), std::nullopt);

    // Three messages with text remain, so a limit of 2 leaves one earlier.
    database.run("DELETE FROM message WHERE id = '3'");
    const auto newest = OpenCodePages::page("s", path, 2).value();
    EXPECT_EQ(newest.entries.size(), 2);
    EXPECT_TRUE(newest.hasEarlier);
}

TEST(OpenCodePages, LeaveAClosedDatabaseAloneAndSurviveALockedOne)
{
    // The characters ?, # and % have a meaning in SQLite's file URIs; unescaped, they would lead
    // to another file.
    const QString path = inHome("odd?#%41/opencode.db");
    EXPECT_FALSE(OpenCodePages::page("s", path, 20));
    SqliteFile(path, QString(openCodeSchema) + "INSERT INTO todo VALUES ('s','Step','pending',1)");
    EXPECT_TRUE(OpenCodePages::page("s", path, 20).value().plan);
    // Reading a closed database must leave no log or shared-memory file beside it.
    EXPECT_THAT(Files::list(Paths::parent(path)), ElementsAre("opencode.db"));

    const SqliteFile locked(path, "PRAGMA locking_mode = EXCLUSIVE; UPDATE todo SET position = 2; BEGIN EXCLUSIVE");
    // A locked database gives an empty page, unlike the missing one above, which gives none.
    EXPECT_EQ(OpenCodePages::page("s", path, 20), ConversationPage());
}

} // namespace
} // namespace lumvane::test
