#include "core/sessions/SessionControl.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Subprocess.h"
#include "core/sessions/ClaudeSessions.h"
#include "platform/Processes.h"
#include "support/TerminalProcess.h"
#include "support/Test.h"

#include <QProcess>

namespace lumvane::test {
namespace {

// A stand-in for the session's tool: a script named after its program, which the user started in a terminal.
QByteArray tool(const QString& program, const QByteArray& body)
{
    const QString path = inHome("outside/" + program);
    Files::write(path, "#!/bin/sh\n" + body + '\n', 0755);
    return "exec " + path.toUtf8();
}

ClaudeSession sessionOf(TerminalProcess& process)
{
    EXPECT_TRUE(process.waitForOutput("ready"));
    return {.pid = process.pid(), .sessionID = "abc", .name = "Fix", .entrypoint = "cli", .startedAt = Dates::now()};
}

TEST(SessionControl, EndsASessionOnce)
{
    TerminalProcess agent(tool("claude", "echo ready; read x"));
    const auto session = sessionOf(agent);
    EXPECT_EQ(failureOf(SessionControl::end(session, 20s)), "");
    EXPECT_FALSE(Processes::isAlive(agent.pid()));
    EXPECT_EQ(failureOf(SessionControl::end(session, 20s)), QStringLiteral(u"\u2068Fix\u2069 has already stopped."));

    // A name is written by other programs: in the sentence it is marked and laid out apart from the words around it.
    auto named = session;
    named.name = QStringLiteral(u"Fix\u202E\ndeppots");
    EXPECT_EQ(failureOf(SessionControl::end(named, 20s)),
              QStringLiteral(u"\u2068Fix‹RLO›‹LF›deppots\u2069 has already stopped."));
}

TEST(SessionControl, LeavesAStubbornSessionRunning)
{
    TerminalProcess agent(tool("claude", "trap '' TERM; echo ready; read x"));
    const auto session = sessionOf(agent);
    EXPECT_EQ(
        failureOf(SessionControl::end(session, 150ms)),
        QStringLiteral(u"\u2068Fix\u2069 didn't stop. Close it in Terminal, then continue it from Past sessions."));

    const CancelToken token;
    auto waiting = SessionControl::end(session, 1h, {}, token);
    token.cancel();
    EXPECT_THROW(await(std::move(waiting)), Cancelled);
    EXPECT_TRUE(Processes::isAlive(agent.pid()));
}

TEST(SessionControl, NeverSignalsAReusedProcessId)
{
    TerminalProcess stranger(tool("claude", "echo ready; read x"));
    auto session = sessionOf(stranger);
    session.startedAt = Dates::now().addSecs(-600);
    EXPECT_EQ(failureOf(SessionControl::end(session, 20s)), QStringLiteral(u"\u2068Fix\u2069 has already stopped."));
    std::swap(session.startedAt, session.statusSince);
    EXPECT_EQ(failureOf(SessionControl::end(session, 20s)), QStringLiteral(u"\u2068Fix\u2069 has already stopped."));
    EXPECT_TRUE(Processes::isAlive(stranger.pid()));
}

TEST(SessionControl, StopsTheProcessOfAResumedSessionWhoseRecordItWritesAgain)
{
    TerminalProcess resumed(tool("claude", "echo ready; read x"));
    auto session = sessionOf(resumed);
    session.startedAt = Dates::now().addSecs(-600);
    session.statusSince = Dates::now();
    EXPECT_EQ(failureOf(SessionControl::end(session, 20s)), "");
    EXPECT_FALSE(Processes::isAlive(resumed.pid()));
}

TEST(SessionControl, SignalsOnlyAProcessThatRunsTheSessionsTool)
{
    // A record written by another program can name any process of the user's, such as their editor.
    TerminalProcess editor("echo ready; read x");
    auto session = sessionOf(editor);
    session.name = QStringLiteral(u"Fix\u202E\nit");
    EXPECT_EQ(
        failureOf(SessionControl::end(session, 20s)),
        QStringLiteral(u"Couldn't stop \u2068Fix‹RLO›‹LF›it\u2069: the process that it names isn't Claude Code, so "
                       u"it was left running."));
    // Nor does a tool outside the catalogue, or another tool's program, make it one.
    TerminalProcess codex(tool("codex", "echo ready; read x"));
    for (const QString& other : {QString("vim"), QString("claude")}) {
        auto named = sessionOf(other == "vim" ? editor : codex);
        named.tool = other;
        EXPECT_TRUE(failureOf(SessionControl::end(named, 20s)).startsWith("Couldn't stop")) << other;
    }
    EXPECT_TRUE(Processes::isAlive(editor.pid()));
    EXPECT_TRUE(Processes::isAlive(codex.pid()));

    // Node running the tool's script from its package is the tool.
    const QString script = inHome("lib/node_modules/@openai/codex/bin/start.js");
    Files::write(script, "setInterval(() => {}, 1000); console.log('ready');\n");
    TerminalProcess node("exec node " + script.toUtf8());
    auto started = sessionOf(node);
    started.tool = "codex";
    EXPECT_EQ(failureOf(SessionControl::end(started, 20s)), "");
    EXPECT_FALSE(Processes::isAlive(node.pid()));
}

// Any program can write a record that names any process, under any session.
TEST(SessionControl, SignalsOnlyAProcessOutsideOurTerminalsThatRunsTheSessionItself)
{
    TerminalProcess agent(tool("claude", "echo ready; read x"));
    const auto session = sessionOf(agent);
    const ClaudeSession other{.pid = session.pid, .sessionID = "other"};
    const QString ownRecord = ClaudeSessions::directory() + "/" + QString::number(agent.pid()) + ".json";
    const QString anothers = QStringLiteral(
        u"Couldn't stop \u2068Fix\u2069: the process that it names runs another session, so it was left running.");

    // Claude Code keeps the process's own record under its id.
    Files::write(ownRecord, Json::compact(QJsonObject{{"pid", agent.pid()}, {"sessionId", "other"}}));
    EXPECT_EQ(failureOf(SessionControl::end(session, 20s)), anothers);
    Files::remove(ownRecord);
    // Without it, two records that name the process leave its session unknown.
    EXPECT_EQ(failureOf(SessionControl::end(session, 20s, {.records = {other}})), anothers);
    // A process in one of our terminals runs the session that the terminal hosts.
    const qint64 leader = Processes::session(agent.pid()).value();
    EXPECT_EQ(failureOf(SessionControl::end(session, 20s, {.records = {session}, .terminals = {leader}})),
              QStringLiteral(u"Couldn't stop \u2068Fix\u2069: the process that it names runs in a terminal of "
                             u"Lumvane's as another session, so it was left running."));
    EXPECT_TRUE(Processes::isAlive(agent.pid()));

    // A command line that names the session tells it apart from another record's, and a record left under its id by an
    // earlier process is no record of it.
    TerminalProcess resumed(tool("claude", "echo ready; read x") + " --resume abc");
    auto named = sessionOf(resumed);
    const double longAgo = double(Dates::now().addSecs(-3600).toMSecsSinceEpoch());
    Files::write(ClaudeSessions::directory() + "/" + QString::number(resumed.pid()) + ".json",
                 Json::compact(QJsonObject{{"pid", resumed.pid()}, {"sessionId", "other"}, {"startedAt", longAgo}}));
    EXPECT_EQ(failureOf(SessionControl::end(named, 20s, {.records = {{.pid = named.pid, .sessionID = "other"}}})), "");
    EXPECT_FALSE(Processes::isAlive(resumed.pid()));
}

TEST(SessionControl, LeavesASessionWithoutATerminalToItsApp)
{
    QProcess app;
    Subprocess::prepare(app, "/bin/cat", {}, {});
    app.start();
    ASSERT_TRUE(app.waitForStarted());
    const ClaudeSession session{.pid = qint32(app.processId()), .name = "Fix", .entrypoint = "claude-desktop"};
    EXPECT_EQ(failureOf(SessionControl::end(session, 20s)),
              QStringLiteral(u"\u2068Fix\u2069 runs in Claude app. Stop it there."));
    app.closeWriteChannel();
    app.waitForFinished();
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
}

TEST(SessionControl, RecognisesTheRuntimesTerminalsAndResumes)
{
    TerminalProcess agent("QX_TERMINAL_ID=t7 exec sh -c 'echo ready; read x'");
    auto session = sessionOf(agent);
    EXPECT_EQ(SessionControl::runtimeTerminal(session, "default"), "t7");
    EXPECT_EQ(SessionControl::runtimeTerminal(session, "other"), std::nullopt);

    EXPECT_EQ(SessionControl::resumed(session), (NewAgent{.argv = {"claude", "--resume", "abc"}, .taskLabel = "Fix"}));
    session.tool = "codex";
    EXPECT_EQ(SessionControl::resumed(session).argv, (QStringList{"codex", "resume", "abc"}));
}

} // namespace
} // namespace lumvane::test
