#include "core/hooks/Messages.h"
#include "base/Dates.h"
#include "base/Json.h"
#include "base/LumvaneHome.h"
#include "base/ShellWords.h"
#include "core/hooks/HookRun.h"
#include "core/hooks/Relay.h"
#include "support/DiskTrouble.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumvane::test {
namespace {

using testing::HasSubstr;

struct Mailbox : testing::Test {
    // A home with a quote and a blank shows every slip in quoting.
    Mailbox()
    {
        qputenv("LUMVANE_HOME", inHome("it's home").toUtf8());
        script = ShellWords::singleQuoted(Messages::installScript()) + " ";
        addSession("aaaa1111-x", "Ada");
        addSession("aaaa2222-y", "Bob");
    }

    static void addSession(const QString& id, const QString& name, QJsonObject record = {})
    {
        for (const auto& [key, value] : std::initializer_list<std::pair<QString, QJsonValue>>{
                 {"pid", ::getpid()}, {"sessionId", id}, {"name", name}, {"cwd", "/src/app"}, {"entrypoint", "cli"}}) {
            if (!record.contains(key))
                record[key] = value;
        }
        writeInHome(".claude/sessions/" + id + ".json", Json::compact(record));
    }

    Subprocess::Output run(const QString& arguments, const QByteArray& input = {}) const
    {
        return await(runHook(script + arguments, input));
    }

    static QByteArray inputOf(const QString& id) { return R"({"session_id":")" + id.toUtf8() + R"(","cwd":"/src"})"; }
    static QJsonValue json(const Subprocess::Output& output) { return Json::read<QJsonObject>(output.stdout.toUtf8()); }

    // Runs the script beneath a process of that name.
    Subprocess::Output runUnder(const QString& name, const QStringList& calls) const
    {
        QFile::copy("/bin/dash", inHome(name));
        return await(Subprocess::runAsync(inHome(name), {"-c", calls.join("; ") + "; echo >&2 $$"}));
    }

    QString script;
};

TEST_F(Mailbox, ListsLiveSessionsButNotTheCallerOrReusedIDs)
{
    addSession("dead", "Dead", {{"pid", 4'999'999}});
    addSession("reused", "Reused", {{"startedAt", 1e12}});
    addSession("bbbb", "", {{"status", "busy"}, {"startedAt", Dates::now().toMSecsSinceEpoch()}});
    // Resumed by a newer process, which has written the record since.
    const QJsonObject resumed{{"pid", ::getpid()},
                              {"sessionId", "cccc"},
                              {"name", "Cy"},
                              {"cwd", "/src/app"},
                              {"tool", "codex"},
                              {"startedAt", 1e12},
                              {"statusUpdatedAt", Dates::now().toMSecsSinceEpoch()}};
    Files::write(LumvaneHome::path("codex-sessions/cccc.json"), Json::compact(resumed));
    const auto lines = await(runHook("CLAUDE_CODE_SESSION_ID=aaaa1111-x " + script + "agents")).stdout.split(u'\n');
    EXPECT_EQ(lines.mid(2),
              (QStringList{"aaaa2222   idle               Bob  (Claude Code in /src/app)",
                           "bbbb       busy               app  (Claude Code in /src/app)",
                           "cccc       idle               Cy  (Codex in /src/app)", ""}));
}

TEST_F(Mailbox, SessionsGoByTheNamesThatTheWindowShows)
{
    addSession("cccc3333-z", "", {{"cwd", "/src/project"}});
    Messages::writeNames(
        {{"aaaa1111-x", "hello side"}, {"eeee5555-w", "Gone\tby\nnow\x1b[31m"}, {"bad id", "Nobody"}, {"ffff", " \n"}});
    EXPECT_EQ(Files::read(Messages::namesURL()), "aaaa1111-x\thello side\neeee5555-w\tGone by now [31m\n");
    EXPECT_EQ(openToOthers(Messages::directory()), QStringList());

    // Where the window shows none, the session keeps its own name.
    const auto lines = await(runHook("CLAUDE_CODE_SESSION_ID=aaaa2222-y " + script + "agents")).stdout.split(u'\n');
    EXPECT_EQ(lines.mid(2),
              (QStringList{"aaaa1111   idle               hello side  (Claude Code in /src/app)",
                           "cccc3333   idle               project  (Claude Code in /src/project)", ""}));

    for (const QString& to : {"'Hello Side'", "aaaa1111"})
        EXPECT_EQ(run("send " + to + " ping").stdout, "Sent to hello side. It arrives when that session next works.\n");
    EXPECT_EQ(run("send ada ping").status, 1);
    EXPECT_EQ(await(runHook("CLAUDE_CODE_SESSION_ID=aaaa1111-x " + script + "send bob ping")).status, 0);
    EXPECT_EQ(await(runHook("CLAUDE_CODE_SESSION_ID=eeee5555-w " + script + "send bob ping")).status, 0);
    const auto sent = Messages::log(10);
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0].toName, "hello side");
    EXPECT_EQ(sent[2].fromName, "hello side");
    EXPECT_EQ(sent[3].fromName, "Gone by now [31m"); // not live, but named
    EXPECT_THAT(run("hook Stop", inputOf("aaaa2222-y")).stdout.toStdString(),
                HasSubstr("Message from hello side (session aaaa1111)"));
}

TEST_F(Mailbox, RefusesWhatCannotBeSent)
{
    writeInHome("it's home/messages/inbox/aaaa2222-y", "a file in the inbox's place");
    const std::tuple<QString, int, const char*> cases[] = {
        {"send ada", 2, "Usage: "},
        {"send zz hi", 1, R"(No running session matches "zz".)"},
        {"send aaaa hi", 1, R"("aaaa" matches more than one session.)"},
        {"send '*' hi", 1, "No running session"},
        {"send ada -", 2, "Write a message first."},
        {"send You hi", 2, "That is you."},
        {"send bob hi", 1, "the message wasn't sent."},
    };
    for (const auto& [arguments, status, sentence] : cases) {
        const auto output = run(arguments);
        EXPECT_EQ(output.status, status) << arguments;
        EXPECT_THAT(output.stderr.toStdString(), HasSubstr(sentence));
    }
    EXPECT_FALSE(Files::exists(Messages::logURL()));
}

TEST_F(Mailbox, AwkwardTextArrivesAsValidJSONFromBothWriters)
{
    const QString text = "\"q\" \\c %s\x1b[1m\t🎉\r\nnext\\";
    const QString arrived = "\"q\" \\c %s[1m 🎉\nnext\\";
    EXPECT_EQ(run("send ADA -", text.toUtf8() + "\xff").stdout,
              "Sent to Ada. It arrives when that session next works.\n");
    const auto sent = Messages::send("aaaa1111-x", "Ada", text, "Grace", false);
    EXPECT_TRUE(Messages::waiting(sent));

    const QJsonValue reply = json(run("hook Stop", inputOf("aaaa1111-x")));
    EXPECT_EQ(reply["decision"].toString(), "block");
    EXPECT_EQ(reply["reason"].toString().count("\n\n" + arrived), 2) << reply["reason"].toString();
    EXPECT_THAT(reply["reason"].toString().toStdString(),
                HasSubstr("Message from Grace, the person at this computer, sent from Lumvane. Your reply in this "
                          "session shows there."));
    EXPECT_EQ(Files::list(Messages::directory() + "/inbox/aaaa1111-x"), QStringList());
    EXPECT_EQ(Messages::log(10).first().body, arrived);
    const QString taken = failureOf([&] { Messages::unsend(sent); });
    EXPECT_TRUE(taken.startsWith("Couldn't remove ") && taken.endsWith(".msg: No such file or directory.")) << taken;
}

TEST_F(Mailbox, AMessageThatCantBeMovedInStaysAsItsDraft)
{
    const QString inbox = Messages::directory() + "/inbox/aaaa1111-x";
    Files::makeFolder(inbox + "/1-abc.msg/in-the-way");
    EXPECT_THROW(Messages::write("Header", "two\nlines", "1-abc", "aaaa1111-x"), Failure);
    EXPECT_EQ(Files::read(inbox + "/.1-abc.tmp"), R"(Header\n\ntwo\nlines)");
}

TEST_F(Mailbox, AMessageIsTakenBackOnlyWithItsMark)
{
    const auto sent = Messages::send("aaaa1111-x", "Ada", "hello", "Grace", false);
    {
        const DiskTrouble::FullDisk full;
        EXPECT_THAT(failureOf([&] { Messages::withdraw(sent); }).toStdString(), HasSubstr("File too large."));
    }
    EXPECT_TRUE(Messages::waiting(sent));
    EXPECT_EQ(Messages::withdrawnIDs(), QStringList());

    Messages::withdraw(sent);
    EXPECT_FALSE(Messages::waiting(sent));
    EXPECT_EQ(Messages::withdrawnIDs(), QStringList{sent.id});
    EXPECT_EQ(Files::list(Messages::directory() + "/inbox/aaaa1111-x"), QStringList());
    EXPECT_EQ(failureOf([&] { Messages::withdraw(sent); }), "The message was already delivered.");
}

TEST_F(Mailbox, RacingSendersAndHooksDeliverEachMessageOnce)
{
    constexpr int senders = 8;
    std::vector<Task<Subprocess::Output>> runs;
    for (int sender = 0; sender < senders; ++sender) {
        runs.push_back(runHook(script + "send ada -", QByteArray(20'000, char('A' + sender))));
        runs.push_back(
            runHook("for _ in 1 2 3 4 5 6; do " + script + "hook Stop <\"$0\"; done", inputOf("aaaa1111-x")));
    }
    QString delivered;
    for (auto& running : runs)
        delivered += await(std::move(running)).stdout;
    delivered += run("hook Stop", inputOf("aaaa1111-x")).stdout;

    for (int sender = 0; sender < senders; ++sender)
        EXPECT_EQ(delivered.count(QString(20'000, QChar('A' + sender))), 1);
    EXPECT_EQ(Messages::log(100).size(), senders);
}

TEST_F(Mailbox, AMessageThatCantBeLoggedIsNotDelivered)
{
    Messages::send("aaaa1111-x", "Ada", "first", "Grace", false);
    const QByteArray log = Files::read(Messages::logURL()).value();
    {
        const DiskTrouble::FullDisk full(log.size() + 10);
        EXPECT_THAT(failureOf([] { Messages::send("aaaa2222-y", "Bob", "second", "Grace", false); }).toStdString(),
                    HasSubstr("File too large."));
    }
    EXPECT_EQ(Files::read(Messages::logURL()), log);
    EXPECT_EQ(Files::list(Messages::directory() + "/inbox/aaaa2222-y"), QStringList());
    EXPECT_EQ(Messages::send("aaaa2222-y", "Bob", "again", "Grace", false).body, Messages::log(10).last().body);
}

TEST_F(Mailbox, AMessageThatTheScriptCantLogIsNotSentAndCutsNoLine)
{
    // Room for a message to Bob, but not for its line in the log.
    Messages::send("aaaa1111-x", "Ada", QString(400, u'f'), "Grace", false);
    const QByteArray log = Files::read(Messages::logURL()).value();
    const QString send = "CLAUDE_CODE_SESSION_ID=aaaa1111-x " + script + "send ";
    const QString text = QString(50, u'x');
    for (const QString& to : {"you", "Bob"}) {
        {
            const DiskTrouble::FullDisk full(log.size() + 100);
            const auto output = await(runHook(send + to + " " + text));
            EXPECT_NE(output.status, 0) << to;
            EXPECT_THAT(output.stderr.toStdString(), HasSubstr("so the message wasn't sent")) << to;
        }
        EXPECT_EQ(Files::read(Messages::logURL()), log) << to;
        EXPECT_EQ(Files::list(Messages::directory() + "/inbox/aaaa2222-y"), QStringList()) << to;
    }
    EXPECT_EQ(await(runHook(send + "Bob again")).status, 0);
    EXPECT_EQ(Messages::log(10).size(), 2);
}

// A pipe that nobody reads, in place of the log or of the names, holds no command: the log's says so, the names' is
// passed over. `timeout` turns a hang into a failure.
TEST_F(Mailbox, APipeInTheMailboxHoldsNoCommand)
{
    const QString folder = Messages::directory();
    QDir().mkpath(folder);
    for (const char* name : {"/log.jsonl", "/names"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(folder + name).constData(), 0600), 0);
    const QString send = "timeout 20 env CLAUDE_CODE_SESSION_ID=aaaa1111-x " + script + "send ";
    for (const QString& to : {"you", "Bob"}) {
        const auto output = await(runHook(send + to + " hi"));
        EXPECT_EQ(output.status, 1) << to;
        EXPECT_EQ(output.stderr, "Couldn't write to " + folder + ", so the message wasn't sent.\n") << to;
        EXPECT_EQ(Files::list(folder + "/inbox/aaaa2222-y"), QStringList()) << to;
    }
    const auto listed = await(runHook("timeout 20 " + script + "agents"));
    EXPECT_EQ(listed.status, 0);
    EXPECT_THAT(listed.stdout.toStdString(), HasSubstr("Bob  (Claude Code in /src/app)"));
}

// What other programs wrote in their records would retitle, recolour or reorder the terminal that lists them.
TEST_F(Mailbox, OtherProgramsNamesArePrintedCleaned)
{
    // Written as raw bytes: a clipboard-setting and a colouring sequence, a C1 control, a bidirectional override, a
    // byte that is no UTF-8 and a tab.
    const QByteArray name = "Eve\x1b]52;c;b3duZWQ=\x07\x1b[31m\xc2\x9b\xe2\x80\xae\xff\tX";
    const QByteArray record = "{\"pid\":" + QByteArray::number(::getpid()) + R"(,"sessionId":"dddd4444-q","name":")"
        + name + R"(","cwd":"/src/)" + "\x1b[2Jx" + R"(","status":"busy)" + "\x1b[5m" + R"("})";
    writeInHome(".claude/sessions/dddd.json", record);
    const auto lines = await(runHook("CLAUDE_CODE_SESSION_ID=aaaa1111-x " + script + "agents")).stdout.split(u'\n');
    EXPECT_EQ(lines.value(3), "dddd4444   busy[5m            Eve]52;c;b3duZWQ=[31m X  (Claude Code in /src/[2Jx)");
    EXPECT_EQ(run("send dddd hi").stdout,
              "Sent to Eve]52;c;b3duZWQ=[31m X. It arrives when that session next works.\n");
}

TEST_F(Mailbox, AHugeInputIsReadByItsOwnSessionID)
{
    Messages::send("aaaa1111-x", "Ada", "hello", "Grace", false);
    const QByteArray input = R"({"session_id":"aaaa1111-x","tool_response":{"text":")" + QByteArray(1'000'000, 'x')
        + R"(","session_id":"aaaa2222-y"}})";
    const auto output = await(runHook("timeout 5 " + script + "hook PostToolUse", input));
    EXPECT_TRUE(json(output)["hookSpecificOutput"]["additionalContext"].toString().endsWith("\n\nhello"));
    EXPECT_EQ(run("hook SessionStart", inputOf("../x")), Subprocess::Output());
    Messages::send("aaaa1111-x", "Ada", "again", "Grace", false);
    EXPECT_EQ(run("hook PostToolUse", "{\"session_id\":\"\",\n\"session_id\":\"aaaa1111-x\"}"), Subprocess::Output())
        << "the first session_id counts, also when it is empty";
    EXPECT_EQ(await(runHook("LUMVANE_SIDE_CHAT=1 " + script + "hook SessionStart", input)), Subprocess::Output());
}

TEST_F(Mailbox, CodexRegistersOneSessionAProcessButManyInItsServer)
{
    const auto hook = [&](const QString& event, const QString& id) {
        return "echo '" + inputOf(id) + "' | " + script + "hook " + event + " codex";
    };
    const QString folder = LumvaneHome::path("codex-sessions");
    Files::write(folder + "/two.json", R"({"pid":1,"sessionId":"two","startedAt":5})");
    const auto output =
        runUnder("codex", {hook("SessionStart", "one"), hook("SessionStart", "two"), hook("PreToolUse", "two")});

    ASSERT_EQ(Files::list(folder), QStringList{"two.json"});
    const auto record = Json::read<QJsonObject>(*Files::read(folder + "/two.json"));
    EXPECT_EQ(record["pid"].toInt(), output.stderr.toInt());
    EXPECT_EQ(record["status"].toString(), "busy");
    EXPECT_EQ(record["startedAt"].toDouble(), 5) << "a resumed session keeps when it started";

    runUnder("codex", {hook("SessionEnd", "two")});
    EXPECT_EQ(Files::list(folder), QStringList());

    runUnder("codex", {": app-server --listen", hook("SessionStart", "one"), hook("SessionStart", "two")});
    EXPECT_EQ(Files::list(folder), QStringList({"one.json", "two.json"}));
}

TEST_F(Mailbox, WhatTheMailboxHoldsIsTheUsersAlone)
{
    runUnder("codex",
             {"umask 022", "echo '" + inputOf("one") + "' | " + script + "hook SessionStart codex",
              script + "send ada hi", "CLAUDE_CODE_SESSION_ID=aaaa1111-x " + script + "send you hi"});
    Messages::send("aaaa2222-y", "Bob", "hello", "Grace", true);
    ASSERT_EQ(Messages::log(10).size(), 3);
    EXPECT_EQ(openToOthers(LumvaneHome::url()), QStringList());
}

TEST_F(Mailbox, ASessionThatCantBeRecordedLeavesNoFileBehind)
{
    runUnder("codex", {"true"});
    {
        const DiskTrouble::FullDisk full(10);
        runUnder("codex", {"echo '" + inputOf("one") + "' | " + script + "hook SessionStart codex"});
    }
    EXPECT_EQ(Files::list(LumvaneHome::path("codex-sessions")), QStringList());
}

TEST_F(Mailbox, AntigravityAlwaysGetsAnObject)
{
    const QString input = R"(printf '{\n "conversationId": "c1",\n "transcriptPath": "/t"}' | )";
    const auto start = runUnder("agy", {input + script + "hook SessionStart antigravity"});
    EXPECT_TRUE(json(start)["injectSteps"][0]["systemMessage"]["systemMessage"].toString().contains(script + "agents"));
    EXPECT_EQ(runUnder("agy", {input + script + "hook Stop antigravity"}).stdout, "{}\n");
    const auto record = Json::read<QJsonObject>(*Files::read(LumvaneHome::path("antigravity-sessions/c1.json")));
    EXPECT_EQ(record["transcript"].toString(), "/t");
    EXPECT_EQ(record["entrypoint"].toString(), "antigravity-ide");
}

TEST_F(Mailbox, TheNewestWaiterWakesItsSession)
{
    const CancelToken end;
    auto claude = runHook("exec script -qc 'echo $$ >~/pid; exec sleep 100' /dev/null", {}, end);
    ASSERT_TRUE(waitUntil([] { return Files::size(inHome("pid")) > 0; }));
    const int pid = Files::read(inHome("pid"))->trimmed().toInt();
    const QString waiter = Messages::directory() + "/inbox/s1/.waiter";

    // Versions before 2.1.300 may run the waiter in the foreground, where it would hold up the session.
    for (const char* version : {"2.1.99", "2.1.299", "2.1", "2.0.999", "1.99.999", "0.2.400"}) {
        addSession("s1", "Old", {{"pid", pid}, {"version", version}});
        EXPECT_EQ(await(runHook(Messages::waitCommand(), inputOf("s1"))).status, 0) << version;
        EXPECT_FALSE(Files::exists(waiter)) << version;
    }
    for (const char* version : {"2.1.300", "2.1.0300", "02.01.300", "2.1.300-beta.1", "2.2.0", "3.0.0", "10.0"}) {
        addSession("s1", "New", {{"pid", pid}, {"version", version}});
        auto waiting = runHook(Messages::waitCommand(), inputOf("s1"));
        EXPECT_TRUE(waitUntil([&] { return Files::size(waiter) > 0; })) << version;
        Messages::send("s1", "New", "hi", "Grace", true);
        EXPECT_EQ(await(std::move(waiting)).status, 2) << version;
        Files::remove(waiter);
    }

    addSession("s1", "New", {{"pid", pid}, {"version", "2.1.358"}});
    auto first = runHook(Messages::waitCommand(), inputOf("s1"));
    ASSERT_TRUE(waitUntil([&] { return Files::size(waiter) > 0; }));
    auto second = runHook(Messages::waitCommand(), inputOf("s1"));
    EXPECT_EQ(await(std::move(first)), Subprocess::Output());

    Messages::send("s1", "New", "a \\n \"b\"\nc", "Grace", true);
    const auto woken = await(std::move(second));
    EXPECT_EQ(woken.status, 2);
    EXPECT_TRUE(woken.stderr.endsWith("shows there.\n\na \\n \"b\"\nc\n")) << woken.stderr;
    EXPECT_EQ(Files::list(Messages::directory() + "/inbox/s1"), QStringList{".waiter"});

    end.cancel();
    EXPECT_THROW(await(std::move(claude)), Cancelled);
}

TEST_F(Mailbox, TheLogsLimitCountsLinesAndForeignIDsTouchNoFile)
{
    Files::append(Messages::logURL(),
                  R"({"id":"0","from":"a","to":"b","body":")" + QByteArray(2'000'000, 'x') + "\"}\n");
    Files::append(Messages::logURL(),
                  R"({"id":"../../../kept","from":"a","to":"b","body":"x"})"
                  "\n\nhalf a li");
    EXPECT_EQ(Messages::log(3).size(), 2);
    const auto log = Messages::log(2);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].fromName, "a");

    Files::makeFolder(Messages::directory() + "/inbox/b");
    const QString kept = writeInHome("it's home/kept.msg", "x");
    EXPECT_THROW(Messages::unsend(log[0]), Failure);
    EXPECT_TRUE(Files::exists(kept));
    EXPECT_THROW(Messages::send("../x", "X", "hi", "Grace", false), Failure);
    EXPECT_EQ(failureOf([] { Messages::send("b", "B", " \n", "Grace", false); }), "Write a message first.");
}

TEST_F(Mailbox, AWakeLeavesAnEmptyMarkAndReachesTheWaitersEvenWithoutIt)
{
    const QString unmarkable = Messages::directory() + "/inbox/s1";
    Files::write(unmarkable + "/wake/in the way", "x");
    ASSERT_EQ(::mkfifo(QFile::encodeName(unmarkable + "/.wait.1").constData(), 0600), 0);
    const int waiter = ::open(QFile::encodeName(unmarkable + "/.wait.1").constData(), O_RDONLY | O_NONBLOCK);
    Messages::wake("s1");
    char heard = 0;
    EXPECT_EQ(::read(waiter, &heard, 1), 1);
    EXPECT_EQ(heard, '\n');
    ::close(waiter);

    const QString marked = Messages::directory() + "/inbox/s2";
    Files::write(marked + "/wake", "left over");
    Messages::wake("s2");
    EXPECT_EQ(Files::read(marked + "/wake"), "");
}

TEST_F(Mailbox, ARelayTellsEachToolHowToAnswer)
{
    const ClaudeSession ada{.sessionID = "aaaa1111-x", .name = "Ada"};
    const ClaudeSession codex{.sessionID = "cccc3333-z", .name = "Cy", .tool = "codex"};
    EXPECT_EQ(Relay::send(ada, codex, " Why? ", "Grace", true).via, "Grace");
    EXPECT_FALSE(Files::exists(Messages::directory() + "/inbox/cccc3333-z/wake"));
    EXPECT_EQ(json(run("hook Stop codex", inputOf(codex.sessionID)))["reason"].toString(),
              "Message from Ada (Claude Code session aaaa1111), another coding agent on this computer, relayed by "
              "Grace. Lumvane passes your final message back to Ada, so answer in your reply.\n\nWhy?");

    Relay::deliver(codex.sessionID, "Cy", "Codex", ada, "Because.", "Lumvane");
    EXPECT_TRUE(json(run("hook Stop", inputOf(ada.sessionID)))["reason"].toString().endsWith(
        script + "send cccc3333 \"your reply\"\n\nBecause."));
}

TEST(Relay, FindsImagesThatHaveNotChangedSince)
{
    const QString chart = writeInHome("app/out/chart.PNG", "x");
    const QString photo = writeInHome("pics/a.webp", "x");
    const QString text = "See `./out/chart.PNG`, (~/pics/a.webp), out/chart.PNG and /missing.png.";
    EXPECT_EQ(Relay::imagePaths(text, inHome("app"), Dates::now()), (QStringList{chart, photo}));
    EXPECT_EQ(Relay::imagePaths(text, inHome("app"), Dates::now().addSecs(-60)), QStringList());
}

} // namespace
} // namespace lumvane::test
