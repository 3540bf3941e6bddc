/*
 * Writes transcripts in the formats of several agents and checks the page of entries, plan,
 * visuals, sends and suggested reply that is read from them. The Claude tests keep one reader open
 * while the file grows, shrinks, is replaced or disappears, so they cover what the reader carries
 * from one read to the next. Others open a new reader, feed a parser directly, or ask only for the
 * last reply. An entry's id comes from the byte offset of its line, which is why several tests
 * compute sizes.
 */
#include "core/transcripts/SessionTranscript.h"

#include "base/Dates.h"
#include "base/Environment.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/Subprocess.h"
#include "core/transcripts/TranscriptLines.h"
#include "core/transcripts/TranscriptParser.h"
#include "core/transcripts/Transcripts.h"
#include "support/RealAgents.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using testing::ElementsAre;

// The text goes into the JSON unescaped, so it must already be valid inside a string. Tests also
// use this to put in broken bytes.
QByteArray said(const QByteArray& text)
{
    return R"({"type":"user","message":{"content":")" + text + "\"}}\n";
}

// Each call has the id `c`, the same one that `result` answers, so a result belongs to the call
// written before it.
QByteArray call(const QByteArray& tool, const QByteArray& input)
{
    return R"({"type":"assistant","message":{"content":[{"type":"tool_use","id":"c","name":")" + tool + R"(","input":)"
        + input + "}]}}\n";
}

// `text` is placed inside a JSON string, so a backslash and `n` in it become a newline when
// parsed. The `cwd` is what relative file paths in a call are resolved against.
QByteArray result(const QByteArray& text, const QByteArray& failed = "false")
{
    return R"({"type":"user","cwd":"/w","message":{"content":[{"type":"tool_result","tool_use_id":"c","is_error":)"
        + failed + R"(,"content":")" + text + "\"}]}}\n";
}

QStringList texts(const ConversationPage& page)
{
    return Lists::mapped(page.entries, &TranscriptEntry::text);
}

// Opens a new reader, which starts with nothing remembered, unlike the fixture's `reader`.
ConversationPage pageOf(const ClaudeSession& session)
{
    return await(SessionTranscript(session).read());
}

// `reader` is built from `session`, so it has to be declared after it. It lives for the whole
// test, and each read returns the full page so far, not just what was appended.
struct ClaudeTranscript : testing::Test {
    ConversationPage after(const QByteArray& appended)
    {
        Files::append(path, appended);
        return await(reader.read());
    }

    ConversationPage rewritten(const QByteArray& content)
    {
        Files::write(path, content);
        return await(reader.read());
    }

    QString path = writeInHome(".claude/projects/-w/abc.jsonl", "");
    ClaudeSession session{.sessionID = "abc"};
    SessionTranscript reader{session};
};

TEST_F(ClaudeTranscript, ShowsALineOnceItsNewlineArrives)
{
    const QByteArray first = said("one");
    EXPECT_EQ(after(""), ConversationPage());
    // The last five bytes are the second half of `ö`, then `"}}` and the newline, so the first
    // read ends in the middle of a character.
    EXPECT_THAT(texts(after(first + said("twö").chopped(5))), ElementsAre("one"));
    // The JSON is complete now, but the line still lacks its newline and must wait.
    EXPECT_THAT(texts(after(said("twö").last(5).chopped(1))), ElementsAre("one"));
    // The newline releases the held line. The line with invalid UTF-8 and the malformed one are
    // dropped without stopping the line after them.
    const auto page = after("\n" + said("\xff") + "\"type\":\"user\" {\n" + said("three"));
    EXPECT_THAT(texts(page), ElementsAre("one", "twö", "three"));
    EXPECT_EQ(page.entries.at(1).id, quint64(first.size()));
}

TEST_F(ClaudeTranscript, KeepsTheNewestFiveHundred)
{
    QByteArray lines;
    // The padding makes each line over 1000 bytes long, and it is trimmed from the entry's text.
    // Of the numbers 0 to 599, the newest 500 begin at 100.
    for (int number = 0; number < 600; ++number)
        lines += said(QByteArray::number(number) + QByteArray(1000, ' '));
    const auto page = after(lines);
    ASSERT_EQ(page.entries.size(), 500);
    EXPECT_EQ(page.entries.first().text, "100");
    EXPECT_EQ(page.entries.last().id, quint64(lines.lastIndexOf("{\"type")));
    EXPECT_TRUE(page.hasEarlier);
}

TEST_F(ClaudeTranscript, StartsOverWhenTruncatedOrReplacedAndOutlastsRemoval)
{
    EXPECT_TRUE(after(said("old") + call("TaskCreate", R"({"subject":"Step"})")).plan);
    // The file is now shorter than what was already read, so everything held from it goes,
    // including the plan.
    const auto truncated = rewritten(said("short"));
    EXPECT_THAT(texts(truncated), ElementsAre("short"));
    EXPECT_FALSE(truncated.plan);
    // This content is longer than what it replaces, so the file's size alone wouldn't reveal the
    // change.
    const auto replaced = rewritten(said("other") + said("longer"));
    EXPECT_THAT(texts(replaced), ElementsAre("other", "longer"));

    Files::remove(path);
    // With the file gone, the last page stands. A file with the same session id in another
    // project's folder is then picked up by the same reader.
    EXPECT_EQ(await(reader.read()), replaced);
    writeInHome(".claude/projects/-moved/abc.jsonl", said("moved"));
    EXPECT_THAT(texts(await(reader.read())), ElementsAre("moved"));
}

TEST_F(ClaudeTranscript, LooksBackOnlyUntilItHasEnough)
{
    // A single line of 3 MiB that holds no entry. A new reader has to get past it to find `early`,
    // and having reached the start of the file it reports nothing earlier.
    const QByteArray filler = QByteArray(3 << 20, 'x') + '\n';
    const auto sparse = after(said("early") + filler + said("late"));
    EXPECT_THAT(texts(sparse), ElementsAre("early", "late"));
    EXPECT_FALSE(sparse.hasEarlier);

    // The file now holds 61 messages. A new reader stops at 60, which leaves out `early` and sets
    // `hasEarlier`.
    after(said("more").repeated(59));
    const auto dense = pageOf(session);
    EXPECT_EQ(dense.entries.size(), 60);
    EXPECT_TRUE(dense.hasEarlier);
}

TEST_F(ClaudeTranscript, ShowsOnlyTheConversationItself)
{
    // Meta, side-chain and peer lines are left out, while a queued prompt counts as a message. Its
    // numeric timestamp gives no time, and `created_at` isn't used instead. In the last line only
    // text blocks are joined, with the type's case ignored.
    const auto page = after(R"({"type":"user","isMeta":true,"message":{"content":"no"}}
{"type":"assistant","isSidechain":true,"message":{"content":"no"}}
{"type":"user","origin":{"kind":"peer"},"message":{"content":"no"}}
{"type":"attachment","attachment":{"type":"queued_command","commandMode":"prompt","prompt":"queued"},"timestamp":5,"created_at":"2026-01-02T03:04:05Z"}
{"type":"assistant","timestamp":"2026-01-02T03:04:05.6Z","message":{"content":[{"type":"text","text":"a"},{"type":"thinking","text":"no"},{"type":"Text","text":"b "}]}}
)");
    ASSERT_THAT(texts(page), ElementsAre("queued", "a\nb"));
    EXPECT_FALSE(page.entries[0].at.isValid());
    EXPECT_EQ(Dates::isoWithMilliseconds(page.entries[1].at), "2026-01-02T03:04:05.600Z");
}

TEST_F(ClaudeTranscript, TurnsAnsweredCallsIntoVisuals)
{
    const QByteArray widget = call("ext__paint__show_widget", R"({"title":"by_month","widget_code":"<b>"})");
    const QByteArray published = call("Artifact", "{}") + result("Published https://claude.ai/code/artifact/a-1.");
    // Nothing shows yet: the first call failed, the second result finds no call still waiting, and
    // the last call has no answer.
    EXPECT_THAT(after(widget + result("", "true") + result("") + widget).entries, ElementsAre());
    // The first result answers the widget call left open by the previous read, so waiting calls
    // must outlast a read.
    after(result("") + published + call("SendUserFile", R"({"files":["~/a","docs/../b"]})") + result(R"(k,v\nx,1)"));
    // The same page is published a second time and shows once, at its later place. The chart call
    // brings no data, so its one point comes from the earlier result, whose only row under `k,v`
    // is `x,1`.
    const auto page = after(call("ext__easel__chart", "{}") + result("Drawn") + published);

    ASSERT_EQ(page.entries.size(), 4);
    EXPECT_EQ(page.entries[0].visual, (AgentVisual{AgentVisual::Widget{"by month", "<b>"}}));
    EXPECT_EQ(page.entries[1].visual, (AgentVisual{AgentVisual::Files{{inHome("a"), "/w/b"}, {}}}));
    EXPECT_EQ(std::get<AgentChart>(page.entries[2].visual->content).plots.value(0).points.size(), 1);
    EXPECT_EQ(page.entries[3].visual,
              (AgentVisual{AgentVisual::Page{"", QUrl("https://claude.ai/code/artifact/a-1")}}));
}

TEST_F(ClaudeTranscript, NotesWhereTheMessageScriptSendsUntilItsEntriesAreDropped)
{
    // Listing the script mentions its path but sends nothing, so this call must not appear among
    // the sends.
    const QByteArray before =
        said("Go") + call("Bash", R"({"command":"ls ~/.lumvane/bin/lumvane-message"})") + result("");
    const auto running = after(before + call("Bash", R"({"command":"'/h/bin/lumvane-message' send you \"Done.\""})"));
    ASSERT_EQ(running.sends.size(), 1);
    // The id is the offset of the call's line plus one, which keeps it apart from an entry for the
    // line itself.
    EXPECT_EQ(running.sends[0].id, quint64(before.size() + 1));
    EXPECT_FALSE(running.sends[0].ended.isValid());

    const auto ended = after(R"({"type":"user","timestamp":"2026-01-02T03:04:05.6Z","message":{"content":)"
                             R"([{"type":"tool_result","tool_use_id":"c","content":"Sent to you."}]}})"
                             "\n");
    EXPECT_EQ(Dates::isoWithMilliseconds(ended.sends.value(0).ended), "2026-01-02T03:04:05.600Z");
    // 500 new messages push out the entries from that time, and the send goes with them.
    EXPECT_THAT(after(said("more").repeated(500)).sends, ElementsAre());
}

TEST_F(ClaudeTranscript, SuggestsAReplyUntilThePersonSpeaks)
{
    // The first action has an `action` of its own, so the suggestion is the label of the second.
    EXPECT_EQ(after(call("x__wrap_up", R"({"actions":[{"action":"open","label":"No"},{"label":"Ship"}]})")).suggestion,
              "Ship");
    // A tool's result is also a `user` line, but the person didn't write it, so the offer stands.
    EXPECT_EQ(after(result("ok")).suggestion, "Ship");
    EXPECT_EQ(after(said("Wait")).suggestion, std::nullopt);

    // A line's words come before its tool calls, so an offer on the person's own line stands.
    const auto page =
        after(R"({"type":"user","message":{"content":[{"type":"text","text":"Go"},)"
              R"({"type":"tool_use","id":"d","name":"x__wrap_up","input":{"actions":[{"label":"Done"}]}}]}})"
              "\n");
    EXPECT_EQ(texts(page).last(), "Go");
    EXPECT_EQ(page.suggestion, "Done");
}

TEST_F(ClaudeTranscript, GivesItsLastReplyHoweverFarBack)
{
    // The reply is 200,000 bytes long, with almost as much again in tool calls after it and a
    // half-written line at the end. The search has to go back past all of that and return the
    // reply whole.
    const QByteArray reply(200'000, 'r');
    after(R"({"type":"assistant","message":{"content":[{"type":"text","text":")" + reply + "\"}]}}\n"
          + call("Bash", "{}").repeated(2000) + R"({"type":"assistant","mess)");
    EXPECT_TRUE(Transcripts::lastReply(session) == QString(reply));
    // The path would lead to the existing file, but an id with `..` in it is refused.
    EXPECT_FALSE(Transcripts::file({.sessionID = "../-w/abc"}));
}

TEST(Transcripts, TheNewestFileAndTheLastLineThatAnswersGiveTheReply)
{
    const auto reply = [](const QByteArray& text) {
        return R"({"type":"assistant","message":{"content":[{"type":"text","text":")" + text + "\"}]}}\n";
    };
    writeInHome(".claude/projects/-a/s.jsonl", reply("newer"));
    QFile older(writeInHome(".claude/projects/-b/s.jsonl", reply("older")));
    // The file written last is given the older time, so the choice has to rest on modification
    // time and not on the order of writing or the folder's name.
    ASSERT_TRUE(older.open(QIODevice::ReadWrite)
                && older.setFileTime(Dates::now().addSecs(-60), QFileDevice::FileModificationTime));
    EXPECT_EQ(Transcripts::claudeLastReply("s"), "newer");
    EXPECT_EQ(Transcripts::claudeLastReply("t"), std::nullopt);

    // An id may name a file further down in a project's folder, but never one outside it.
    writeInHome(".claude/projects/-a/sub/s.jsonl", reply("deeper"));
    writeInHome("s.jsonl", reply("outside"));
    EXPECT_EQ(Transcripts::claudeLastReply("sub/s"), "deeper");
    // Two of these would reach a real file inside the project's folder, `sub/../s` and `sub//s`,
    // and are refused all the same.
    for (const QString id : {"../../../s", "sub/../s", "sub//s", "/s"})
        EXPECT_EQ(Transcripts::claudeLastReply(id), std::nullopt) << id;

    const auto answer = [](const QByteArray& line) { return Transcripts::codexAnswer(Json::read<QJsonObject>(line)); };
    // An empty message still counts as an answer, while one that isn't a string is no answer, so a
    // search can go on past it.
    EXPECT_EQ(answer(R"({"type":"event_msg","payload":{"type":"agent_message","message":""}})"), QString());
    EXPECT_EQ(answer(R"({"type":"event_msg","payload":{"type":"agent_message","message":1}})"), std::nullopt);
}

TEST(CodexTranscript, HoldsMessagesAPlanAndImages)
{
    writeInHome(".codex/sessions/2026/01/02/rollout-x-t1.jsonl",
                R"({"type":"event_msg","payload":{"type":"user_message","message":"Go"}}
{"type":"event_msg","payload":{"type":"agent_message","message":"<heartbeat>no"}}
{"type":"response_item","payload":{"type":"function_call","name":"update_plan","arguments":"{\"plan\":[{\"step\":\"A\",\"status\":\"completed\"}]}"}}
{"type":"event_msg","payload":{"type":"item_completed","item":{"type":"AgentMessage","content":[{"type":"Text","text":"Gone"}]}}}
{"type":"event_msg","payload":{"item":{"kind":"image_gen.generation","savedPath":"/i.png"}}}
{"type":"response_item","payload":{"type":"message","role":"assistant","content":[{"text":"a"},{"text":"b"}]}}
)");
    const ClaudeSession session{.sessionID = "t1", .tool = "codex"};
    const auto page = pageOf(session);
    // The heartbeat is dropped, and the image becomes an entry without text. The final
    // `response_item` message isn't an entry either, yet `lastReply` below does read it.
    ASSERT_THAT(texts(page), ElementsAre("Go", "Gone", ""));
    EXPECT_EQ(page.entries[2].visual, (AgentVisual{AgentVisual::Files{{"/i.png"}, {}}}));
    EXPECT_TRUE(page.plan.value().finished());
    EXPECT_EQ(Transcripts::lastReply(session), "a\nb");
    // The id ends the file's name; the folders above it are no part of the match.
    EXPECT_EQ(Transcripts::file({.sessionID = "02/rollout-x-t1", .tool = "codex"}), std::nullopt);
}

// Codex calls its plan tool directly, or from the JavaScript that it gives its `exec` tool.
TEST(CodexTranscript, ReadsThePlanCalledDirectlyOrFromCode)
{
    const auto planOf = [](const QString& payload) {
        TranscriptParser parser("codex");
        const QString line = R"({"timestamp":"2026-01-02T10:00:00Z","type":"response_item","payload":)" + payload + "}";
        parser.take(line.toUtf8(), 0);
        const auto plan = parser.page().plan;
        return plan ? Lists::mapped(plan->steps, &SessionPlan::Step::title).join(u',') : QString("none");
    };
    // `Json::compact` turns the code into a quoted JSON string, so `%1` has no quotes around it.
    const auto inCode = [](const QString& code) {
        return QString(R"({"type":"custom_tool_call","name":"exec","input":%1})")
            .arg(QString::fromUtf8(Json::compact(code)));
    };
    // Literals are read in JSON or JavaScript style, with bare keys, single quotes and trailing
    // commas, and the last call wins. A variable or a template with `${n}` has no value that can
    // be read from the text, so it gives no plan. Neither does the tool's name inside another
    // call's string, nor code given to a tool other than `exec`.
    const std::pair<QString, QString> cases[] = {
        {R"({"type":"function_call","name":"update_plan","arguments":"{\"plan\":[{\"step\":\"A\",\"status\":\"pending\"}]}"})",
         "A"},
        {inCode(R"j(text(await tools.update_plan({"plan": [{"step": "A", "status": "completed"}, {"step": "B"}]}));)j"),
         "A,B"},
        {inCode("const done = await tools.update_plan({\n  plan: [{step: 'It\\'s \"A\"', status: 'pending'},],\n});"),
         "It's \"A\""},
        {inCode(R"j(await tools.update_plan({plan: [{step: "A"}]}); await tools.update_plan({plan: [{step: "B"}]});)j"),
         "B"},
        {inCode("text(await tools.update_plan({plan: steps}));"), "none"},
        {inCode("text(await tools.update_plan({plan: [{step: `A ${n}`}]}));"), "none"},
        {inCode(R"j(text(await tools.exec_command({"cmd": "update_plan"}));)j"), "none"},
        {R"j({"type":"custom_tool_call","name":"other","input":"tools.update_plan({\"plan\":[{\"step\":\"A\"}]})"})j",
         "none"},
    };
    for (const auto& [payload, expected] : cases)
        EXPECT_EQ(planOf(payload), expected) << payload;
}

TEST(CodexTranscript, ShowsTheRealCodexsPlan)
{
    WITH_REAL_AGENTS();
    const auto run = Subprocess::run(findProgram("codex", processEnvironment()).value(),
                                     {"exec", "--json", "--skip-git-repo-check", "plan"}, {.cwd = inHome("project")});
    ASSERT_EQ(run.status, 0) << run.stdout << run.stderr;
    // The first line of output carries the thread's id, which then serves as the session id for
    // finding the transcript that the run wrote.
    const auto started = Json::parseObject(run.stdout.section(u'\n', 0, 0).toUtf8());
    ASSERT_TRUE(started && (*started)["thread_id"].isString()) << run.stdout;
    const auto plan = pageOf({.sessionID = (*started)["thread_id"].toString(), .tool = "codex"}).plan;
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->steps.size(), 3);
    EXPECT_EQ(plan->doneCount(), 1);
}

TEST(AntigravityTranscript, PrefersTheFullFileAndShowsEmbeds)
{
    writeInHome("logs/transcript_full.jsonl",
                R"({"type":"USER_INPUT","content":"<USER_REQUEST> Draw </USER_REQUEST>extra"}
{"type":"PLANNER_RESPONSE","content":"See <agent-embed src=\"file:///a%20b\"></agent-embed><agent-embed src=\"file:///5%\">"}
)");
    // The session names `transcript.jsonl`, but only the full file beside it exists, and that one
    // is read.
    const ClaudeSession session{.tool = "agy", .transcript = inHome("logs/transcript.jsonl")};
    const auto page = pageOf(session);
    ASSERT_THAT(texts(page), ElementsAre("Draw", "See", "", ""));
    EXPECT_EQ(page.entries[2].visual, (AgentVisual{AgentVisual::Files{{"/a b"}, {}}}));
    // A percent sign that starts no valid escape is kept as it is, and an embed without a closing
    // tag still counts.
    EXPECT_EQ(page.entries[3].visual, (AgentVisual{AgentVisual::Files{{"/5%"}, {}}}));
    // The text and its embeds come from one line, so they take that line's offset plus 0, 1 and 2.
    EXPECT_EQ(page.entries[3].id, page.entries[1].id + 2);
    EXPECT_EQ(Transcripts::lastReply(session), "See");
}

TEST(GrokTranscript, JoinsChunksAcrossReads)
{
    // Each update carries both a text and plan entries, so only its kind tells which of them is
    // meant.
    const auto update = [](const QByteArray& kind, const QByteArray& text = {}) -> QByteArray {
        return R"({"timestamp":60,"params":{"update":{"sessionUpdate":")" + kind + R"(","content":{"text":")" + text
            + R"("},"entries":[{"content":"Step"}]}}})"
              "\n";
    };
    const QString path =
        writeInHome("updates.jsonl", update("user_message_chunk", "Hi") + update("agent_message_chunk", " One "));
    const SessionTranscript reader({.tool = "grok", .transcript = path});
    EXPECT_EQ(Transcripts::file({.tool = "grok", .transcript = path}), path);
    // This read leaves the agent's message open. The next one must continue it, with the space
    // after `One` kept although a page shows it trimmed. The hook doesn't end the message, but the
    // plan does, so `Three` starts a new entry.
    await(reader.read());
    Files::append(path,
                  update("hook_execution") + update("agent_message_chunk", "two") + update("plan")
                      + update("agent_message_chunk", "Three"));
    const auto page = await(reader.read());
    ASSERT_THAT(texts(page), ElementsAre("Hi", "One two", "Three"));
    EXPECT_EQ(page.entries[0].at, Dates::fromSeconds(60));
    EXPECT_EQ(page.plan.value().steps.size(), 1);
}

TEST(TranscriptLines, KeepWhatThePersonTyped)
{
    // 700,000 characters of opening tags with no closing one. Searching to the end again from each
    // tag would take quadratic time.
    const QString unclosed = QString("<skill>").repeated(100'000);
    // Arguments count only after the command's name. A reminder goes with all it contains, while
    // pasted content loses just its tags. `<skills>` must not be taken for `<skill>`. The empty
    // results mark lines that the person didn't type.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"<command-message>m</command-message><command-name>/model</command-name><command-args> big </command-args>",
         "/model big"},
        {"<command-name>/clear</command-name>", "/clear"},
        {"<command-args>a</command-args><command-name>/clear</command-name><command-args>b</command-args>", "/clear b"},
        {"<command-args>a</command-args><command-name>/clear</command-name>", "/clear"},
        {"<bash-input> ls</bash-input>", "!  ls"},
        {"a<system-reminder id=\"1\">\n<skill></system-reminder>b<pasted_content n=1>c</pasted_content></skill>",
         "abc</skill>"},
        {"<skills>kept</skills>", "<skills>kept</skills>"},
        {unclosed, unclosed},
        {"<local-command-stdout>x</local-command-stdout>\n", {}},
        {"[Request interrupted by user]", {}},
        {"Ann " + TranscriptLines::wakeMark.toString(), {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TranscriptLines::typed(text), expected);
}

} // namespace
} // namespace lumvane::test
