/*
 * Tests side questions asked about an existing session. SideChat recognises the command, stores
 * the conversation as a JSON file and builds the arguments and environment for the tool;
 * SideAnswer folds the tool's output, line by line, into one answer; SideRun starts the program
 * and hands out the answer as it grows. The run tests put a shell script in the place of the
 * claude program, so that its output, its errors and its exit status are chosen by the test.
 */
#include "core/conversation/SideChat.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "core/conversation/SideRun.h"
#include "core/sessions/ClaudeSession.h"
#include "support/Test.h"

#include <filesystem>

namespace lumvane::test {
namespace {

using testing::ElementsAre;

SideChat chatAbout(const QString& session, const QString& tool = "claude")
{
    return SideChat::about({.sessionID = session, .tool = tool});
}

Task<SideAnswer> ask(const SideRun& run, const SideChat& chat = chatAbout("s1"))
{
    return run.ask("Why?", chat, inHome("gone"), processEnvironment(), [](const SideAnswer&) { });
}

TEST(SideChat, RecognisesCommandsAndTitlesItself)
{
    // Case and the space around the question are ignored, while the two spaces inside it stay. A
    // command with nothing after it is still a command and gives an empty question; text that
    // merely resembles or contains one gives no value.
    EXPECT_EQ(SideChat::question("  /BTW\n why  not "), "why  not");
    EXPECT_EQ(SideChat::question("/side"), "");
    EXPECT_FALSE(SideChat::question("/btwx y"));
    EXPECT_FALSE(SideChat::question("so /btw y"));

    // The title is the first line that isn't empty. Its limit of 60 counts whole characters, not
    // UTF-16 units: 60 emoji are 120 units and stay uncut, while 61 letters become 59 and an
    // ellipsis.
    const std::pair<QString, QString> titles[] = {
        {"\r\n", "New side chat"},
        {"\n first\nsecond", " first"},
        {QString("🙂").repeated(60), QString("🙂").repeated(60)},
        {QString(61, u'a'), QString(59, u'a') + "…"},
    };
    for (const auto& [question, title] : titles) {
        SideChat chat;
        chat.addQuestion(question);
        EXPECT_EQ(chat.title(), title);
    }
}

TEST(SideChat, KeepsEachChatInAPrivateFileAndSkipsTheUnreadable)
{
    const QString folder = inHome("new/chats");
    SideChat recent = chatAbout("recent");
    recent.addQuestion("Why src/a?");
    recent.addAnswer({"Because.", "fork", {}, true});
    recent.save(folder);
    // The file is named after the id in upper case, and slashes are written escaped, as in the
    // older text below.
    EXPECT_TRUE(Files::read(folder + "/" + recent.id.upper() + ".json").value().contains(R"("Why src\/a?")"));
    chatAbout("empty").save(folder);
    const QByteArray id = Uuid::random().upper().toUtf8();
    const QByteArray old = R"({"id":")" + id + R"(","session":"old","tool":"codex","thread":null,"copies":[],)"
        + R"("messages":[{"id":")" + id + R"(","fromPerson":true,"text":"a\/b","at":86400.5}]})";
    // The first two files hold the same chat under two spellings of the extension, and the third
    // lacks the "copies" key. Together they must add just one chat to the list.
    writeInHome("new/chats/any.json", old);
    writeInHome("new/chats/upper.JSON", old);
    writeInHome("new/chats/short.json", QByteArray(old).replace("copies", "other"));

    const auto chats = SideChat::all(folder);
    // The order runs from the chat asked just now, over the one from 2001, to the one without a
    // message.
    ASSERT_THAT(Lists::mapped(chats, &SideChat::session), ElementsAre("recent", "old", "empty"));
    EXPECT_EQ(chats[0], recent);
    // Times are stored as seconds since the start of 2001 in UTC: 86,400.5 is one day and half a
    // second, so 2 January at 00:00:00.500.
    EXPECT_EQ(chats[1].messages[0].at, QDateTime({2001, 1, 2}, {0, 0, 0, 500}, Qt::UTC));
    // Saving made both levels of "new/chats", and both must be open to their owner alone, not just
    // the inner one.
    for (const QString& each : {folder, inHome("new")})
        EXPECT_EQ(std::filesystem::status(each.toStdString()).permissions(), std::filesystem::perms::owner_all);
}

TEST(SideChat, ForksTheSessionThenResumesTheCopy)
{
    const QString claudeTail = R"(--tools Read,Grep,Glob --permission-mode dontAsk --strict-mcp-config )"
                               R"(--settings {"disableAllHooks":true} --output-format stream-json )"
                               R"(--include-partial-messages --verbose)";
    // Without a thread the chat forks session s1, which leaves the original conversation as it
    // was. Once a thread is known, that copy is resumed, and s1 no longer appears in the
    // arguments.
    const std::tuple<QString, std::optional<QString>, QString> cases[] = {
        {"claude", {}, "-p --resume s1 --fork-session " + claudeTail},
        {"claude", "t1", "-p --resume t1 " + claudeTail},
        {"codex", {}, "exec --json -s read-only --skip-git-repo-check fork s1 -"},
        {"codex", "t1", "exec --json -s read-only --skip-git-repo-check resume t1 -"},
    };
    for (const auto& [tool, thread, arguments] : cases) {
        SideChat chat = chatAbout("s1", tool);
        chat.thread = thread;
        EXPECT_EQ(chat.arguments().join(u' '), arguments) << tool;
    }
}

TEST(SideChat, DropsApiKeysOnlyForAnAccount)
{
    // Both variables that mark a running Claude Code are dropped either way. The API key goes only
    // when the second argument says there is an account, since the key could otherwise be used in
    // its place.
    const Environment login{{"CLAUDECODE", "1"}, {"CLAUDE_CODE_X", "1"}, {"ANTHROPIC_API_KEY", "k"}, {"PATH", "/bin"}};
    EXPECT_THAT(SideChat::environment(login, false).keys(),
                ElementsAre("ANTHROPIC_API_KEY", "LUMVANE_SIDE_CHAT", "PATH"));
    EXPECT_THAT(SideChat::environment(login, true).keys(), ElementsAre("LUMVANE_SIDE_CHAT", "PATH"));

    // The account has to be a JSON object; a string under the same key doesn't count as signed in.
    writeInHome(".claude.json", R"({"oauthAccount":{}})");
    writeInHome("other/.claude.json", R"({"oauthAccount":"x"})");
    EXPECT_TRUE(SideChat::signedInToClaude({{"CLAUDE_CONFIG_DIR", ""}}));
    EXPECT_FALSE(SideChat::signedInToClaude({{"CLAUDE_CONFIG_DIR", inHome("other")}}));
}

TEST(SideAnswer, FoldsBothToolsOutput)
{
    const QByteArray block =
        R"({"type":"stream_event","event":{"type":"content_block_start","content_block":{"type":"text"}}})";
    const QByteArray delta = R"({"type":"stream_event","event":{"delta":{"type":"text_delta","text":"a"}}})";
    const QByteArray item = R"({"type":"item.completed","item":{"type":"agent_message","text":"m"}})";
    const QByteArray result = R"({"type":"result","result":" r "})";
    // Lines that aren't JSON objects, and kinds that aren't known, change nothing. The first
    // usable thread id stays: the number is passed over, "s" is taken and "t" comes too late. A
    // new text block adds a blank line only if there is text before it. The result's text is used
    // only if nothing was streamed. For a failure the result's own text goes before the list of
    // errors, and a fixed sentence comes last.
    const std::pair<QByteArrayList, SideAnswer> cases[] = {
        {{"", "[1]", "oops", QByteArray(delta).replace("text_", "other_"), QByteArray(item).replace("agent_", "")}, {}},
        {{R"({"thread_id":1,"session_id":"s"})", R"({"thread_id":"t"})"}, {"", "s", {}, false}},
        {{block, delta, delta, block, delta, result}, {"aa\n\na", {}, {}, true}},
        {{result}, {"r", {}, {}, true}},
        {{delta, R"({"type":"result","is_error":true,"result":"r ","errors":["x"]})"}, {"a", {}, "r", true}},
        {{R"({"type":"result","is_error":true,"errors":["x","y"]})"}, {"", {}, "x y", true}},
        {{R"({"type":"result","is_error":true})"}, {"", {}, "Claude Code didn't answer.", true}},
        {{item, item, R"({"type":"turn.completed"})"}, {"m\n\nm", {}, {}, true}},
        {{R"({"type":"turn.failed","error":{"message":"no"}})"}, {"", {}, "no", false}},
        {{R"({"type":"turn.failed"})"}, {"", {}, "Codex didn't answer.", false}},
    };
    for (const auto& [lines, expected] : cases) {
        // read() builds on what earlier lines left behind, so each case needs a fresh answer.
        SideAnswer answer;
        for (const QByteArray& line : lines)
            answer.read(line);
        EXPECT_EQ(answer, expected) << lines.join('\n').toStdString();
    }
}

TEST(SideRun, TellsWhyNoAnswerCame)
{
    const SideRun run;
    // No program has been scripted yet, so both tools are missing. The second message shows that a
    // session of a tool other than codex is asked through Claude Code.
    EXPECT_EQ(failureOf(ask(run, chatAbout("s1", "codex"))), "Codex isn't installed on this computer.");
    EXPECT_EQ(failureOf(ask(run, chatAbout("s1", "opencode"))), "Claude Code isn't installed on this computer.");

    // Log lines with "rmcp::" are passed over when the last error line is picked. The second
    // script writes over 500 kB of errors, more than a pipe holds by default, so they must be read
    // while the program runs or it would hang. A last output line without a line feed isn't read,
    // and a failure told in the result goes before the error output.
    const std::pair<QByteArray, QString> cases[] = {
        {"echo rmcp::x >&2", "Claude Code didn't answer."},
        {"seq 100000 >&2; echo 'Sign in' >&2; echo rmcp::x >&2; exit 1", "Claude Code didn't answer: Sign in"},
        {R"(printf '{"type":"result","result":"no line feed"}')", "Claude Code didn't answer."},
        {R"(echo '{"type":"result","is_error":true,"result":"Limit"}'; echo x >&2)", "Limit"},
    };
    // The scripts read none of their input. A question of 1,048,576 characters doesn't fit in a
    // pipe, so the run has to cope with a program that ends before taking it all.
    const QString unread(1 << 20, u'q');
    for (const auto& [script, failure] : cases) {
        scriptProgram("claude", script);
        EXPECT_EQ(await(run.ask(unread, chatAbout("s1"), {}, processEnvironment(), [](auto&) { })).failure, failure);
    }

    writeInHome("file", "");
    EXPECT_EQ(failureOf(run.ask("Why?", chatAbout("s1"), inHome("file"), processEnvironment(), [](auto&) { })),
              "chdir: Not a directory"); // the system's own words
    // The script exists but its interpreter doesn't, so the start itself fails. The working folder
    // of ask() was never made, yet the error comes from execve and not from chdir: a missing
    // folder doesn't keep the program from starting.
    Files::write(scriptProgram("claude", ""), "#!/missing\n");
    EXPECT_EQ(failureOf(ask(run)), "execve: No such file or directory");
    // The program would take such an id for an option. It is refused before the start, or the
    // broken script would have given the execve error again.
    EXPECT_EQ(failureOf(ask(run, chatAbout("--dangerously-skip-permissions"))),
              "This session's id can't be used for a side chat.");
}

TEST(SideRun, ReportsEachChunkThatChangesTheAnswer)
{
    // One printf writes both deltas, so they arrive together and the first update already has
    // "aa". The junk line changes nothing, and the final result marks the answer as complete
    // without replacing its text.
    scriptProgram("claude", R"(delta='{"type":"stream_event","event":{"delta":{"type":"text_delta","text":"a"}}}'
printf '%s\n%s\n' "$delta" "$delta"; echo junk; echo '{"type":"result","result":"x"}')");
    QList<SideAnswer> updates;
    const SideAnswer answer = await(SideRun().ask("Why?", chatAbout("s1"), {}, processEnvironment(),
                                                  [&](const SideAnswer& soFar) { updates.append(soFar); }));
    EXPECT_EQ(answer, (SideAnswer{"aa", {}, {}, true}));
    ASSERT_FALSE(updates.isEmpty());
    EXPECT_EQ(updates.first().text, "aa");
    EXPECT_EQ(updates.last(), answer);
    // Neighbours must differ, because a chunk that leaves the answer as it was must not cause a
    // call.
    for (qsizetype at = 1; at < updates.size(); ++at)
        EXPECT_NE(updates[at], updates[at - 1]);
}

TEST(SideRun, NeverStartsOnceStopped)
{
    // The script would leave a file behind, so the file's absence proves that the program never
    // ran, which the exception alone wouldn't.
    scriptProgram("claude", "touch ~/started");
    const SideRun run;
    // Stopping is remembered: it comes before the question here and still cancels it.
    run.stop();
    EXPECT_THROW(await(ask(run)), Cancelled);
    EXPECT_FALSE(Files::exists(inHome("started")));
}

} // namespace
} // namespace lumvane::test
