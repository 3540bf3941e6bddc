/*
 * Checks how a session's transcript and the log of messages become one list of lines. Some tests
 * build entries by hand, others write transcript lines as JSON and send them through the parser,
 * and one runs the real agents; each result then goes through ConversationLines::newest. Most of
 * the care goes to telling a relay's copy in the transcript, which must vanish, from a reply with
 * the same words, which must stay. Hand-made times are offsets from one fixed moment, so that
 * order and gaps are exact.
 */
#include "ui/conversation/ConversationLines.h"

#include "base/Dates.h"
#include "base/Environment.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Subprocess.h"
#include "core/transcripts/SessionTranscript.h"
#include "core/transcripts/TranscriptLines.h"
#include "core/transcripts/TranscriptParser.h"
#include "support/RealAgents.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using Line = ConversationLines::Line;
using testing::ElementsAre;

QDateTime at(int seconds)
{
    return Dates::fromSeconds(1'700'000'000 + seconds);
}

// The relay "out" at 11 s replaces entry 2 at 10 s, although its body has a space and a line break
// around "Ready"; entry 1 says the same but is the person's own, so it stays. The undated entry
// comes first, and at 20 s, where both lists have a line, the transcript's comes before the
// message. "own" continues the group of t1, since both are the person's.
TEST(ConversationLines, MergesByTimeAndShowsARelayedReplyOnce)
{
    const QList<TranscriptEntry> entries{
        {1, at(0), true, "Ready"}, {2, at(10), false, "Ready"}, {3, at(20), false, "Next"}, {4, {}, false, "Undated"}};
    const QList<Messages::Message> messages{
        {"out", at(11), "me", "Me", "other", "Tests", " Ready\n"},
        {"in", at(20), "other", "Tests", "me", "Me", "Thanks"},
        {"own", at(5), Messages::person, "Ada", "me", "Me", "Go"},
        {"reply", at(30), "me", "Me", Messages::person, "Ada", "Done"},
    };
    const QList<Line> lines = ConversationLines::newest(80, {.entries = entries}, messages, "me").lines;
    EXPECT_THAT(Lists::mapped(lines, &Line::id), ElementsAre("t4", "t1", "own", "out", "t3", "in", "reply"));
    EXPECT_THAT(Lists::mapped(lines, [](const Line& line) { return line.label.value_or(line.mine ? "mine" : "-"); }),
                ElementsAre("-", "mine", "mine", "To " + Names::shown("Tests"), "-", Names::shown("Tests"), "-"));
    EXPECT_THAT(Lists::mapped(lines, &Line::startsGroup), ElementsAre(true, true, false, true, true, true, true));
}

// A relay takes away at most one entry with its text. At 100 s it takes t2 from 98 s, not t1; two
// relays at 5004 s take t4 and t5, one each; at 50,000 s the nearest entry is 44,997 s old, so
// nothing goes.
TEST(ConversationLines, DropsOnlyTheEntryThatEachRelayCameFrom)
{
    const auto relay = [](const QString& id, int seconds) {
        return Messages::Message{id, at(seconds), "me", "Me", "other", "Tests", "Done."};
    };
    const QList<TranscriptEntry> entries{{1, at(0), false, "Done."},    {2, at(98), false, "Done."},
                                         {3, at(400), false, "Done."},  {4, at(5000), false, "Done."},
                                         {5, at(5003), false, "Done."}, {6, at(90'000), false, "Done."}};
    // Lines that carry a message are the relays themselves; without them the ids tell which
    // transcript entries survived.
    const auto shown = [&](const QList<Messages::Message>& messages) {
        const QList<Line> lines = ConversationLines::newest(80, {.entries = entries}, messages, "me").lines;
        return Lists::mapped(Lists::filtered(lines, [](const Line& line) { return !line.message; }), &Line::id);
    };
    EXPECT_THAT(shown({relay("a", 100)}), ElementsAre("t1", "t3", "t4", "t5", "t6"));
    EXPECT_THAT(shown({relay("a", 5004), relay("b", 5004)}), ElementsAre("t1", "t2", "t3", "t6"));
    // At 350 s the entry at 400 s is nearer, but it was written later, so t2 goes, which is 252 s
    // older than the relay. At 4999 s the entry at 5000 s still counts as the source, because it
    // is only one second later.
    EXPECT_THAT(shown({relay("a", 50'000)}), ElementsAre("t1", "t2", "t3", "t4", "t5", "t6"));
    // What the agent wrote after the relay is not where the relay came from; the time of a message is in whole seconds.
    EXPECT_THAT(shown({relay("a", 350)}), ElementsAre("t1", "t3", "t4", "t5", "t6"));
    EXPECT_THAT(shown({relay("a", 4999)}), ElementsAre("t1", "t2", "t3", "t5", "t6"));
}

// The lines of a transcript, read as a session's page reads them.
ConversationPage parsed(const QString& tool, const QStringList& lines)
{
    // The parser gets each line without its line break, together with the byte offset at which the
    // line starts; the 1 added below stands for the break. The offset counts UTF-8 bytes, not
    // characters of the QString.
    TranscriptParser parser(tool);
    quint64 offset = 0;
    for (const QString& line : lines) {
        const QByteArray bytes = line.toUtf8();
        parser.take(bytes, offset);
        offset += bytes.size() + 1;
    }
    return parser.page();
}

// The content is inserted as raw JSON, so a plain text must bring its own quotes. All three values
// go into one arg() call, which doesn't look for place markers inside the values it has just
// inserted.
QString claudeLine(int milliseconds, const QString& type, const QString& content)
{
    return QString(R"({"type":"%1","timestamp":"%2","message":{"content":%3}})")
        .arg(type, Dates::isoWithMilliseconds(at(0).addMSecs(milliseconds)), content);
}

QString codexLine(int milliseconds, const QString& item)
{
    return QString(R"({"timestamp":"%1","type":"event_msg","payload":{"type":"item_completed","item":%2}})")
        .arg(Dates::isoWithMilliseconds(at(0).addMSecs(milliseconds)), item);
}

// A turn that begins `start` ms in: the agent sends "Done." with the message script, which logs it in whole seconds,
// and then says "Done." itself, `reply` ms after the start.
QStringList claudeTurn(int start, int reply, std::optional<int> copy = {})
{
    // The id ties the tool's result to its call, and taking it from the start keeps the calls of
    // two joined turns apart: "s0" and "s5000".
    const QString call = "s" + QString::number(start);
    QStringList lines{claudeLine(start + 100, "user", R"("Tell me when it's done")"),
                      claudeLine(start + 200, "assistant", R"([{"type":"text","text":"On it."}])")};
    // With `copy` the agent also says "Done." before its call; this is the one entry that the
    // relay should replace.
    if (copy)
        lines << claudeLine(start + *copy, "assistant", R"([{"type":"text","text":"Done."}])");
    return lines << claudeLine(start + 210, "assistant",
                               QString(R"([{"type":"tool_use","id":"%1","name":"Bash",)"
                                       R"("input":{"command":"'/h/.lumvane/bin/lumvane-message' send you Done."}}])")
                                   .arg(call))
                 << claudeLine(
                        start + 300, "user",
                        QString(R"([{"type":"tool_result","tool_use_id":"%1","content":"Sent to you."}])").arg(call))
                 << claudeLine(start + reply, "assistant", R"([{"type":"text","text":"Done."}])");
}

// The same turn in the other agent's format. The command is a single completed item here, so there
// is no separate result line and no id to match.
QStringList codexTurn(int start, int reply)
{
    return {
        codexLine(start + 100, R"({"type":"UserMessage","content":[{"type":"text","text":"Tell me when it's done"}]})"),
        codexLine(start + 200, R"({"type":"AgentMessage","content":[{"type":"Text","text":"On it."}]})"),
        codexLine(start + 300,
                  R"({"type":"CommandExecution","command":["/bin/bash","-lc","lumvane-message send you Done."]})"),
        codexLine(start + reply, R"({"type":"AgentMessage","content":[{"type":"Text","text":"Done."}]})")};
}

// Whatever the timing, the reply after a send must stay visible beside the relay, and only words
// said before the send may be dropped as its copy. Each case runs through the parser, because
// hand-made entries would not tell where in the transcript the send happened.
TEST(ConversationLines, ShowsWhatTheAgentSaysAfterItSentTheSame)
{
    // Takes whole seconds, as the log does: a command 300 ms into a turn that starts at 5000 ms is
    // logged at 5 s, which is before the turn's first line at 5100 ms.
    const auto sent = [](int seconds) {
        return Messages::Message{
            "sent" + QString::number(seconds), at(seconds), "me", "Me", Messages::person, "Ada", "Done."};
    };
    // Sent long before, by a call that is older than the page.
    const Messages::Message earlier{"earlier", at(-100), "me", "Me", Messages::person, "Ada", "Done."};
    const struct {
        const char* name;
        QString tool;
        QStringList lines;
        QList<Messages::Message> before = {};
    } cases[] = {
        {"Claude Code at once", "claude", claudeTurn(0, 410)},
        {"Claude Code a second later", "claude", claudeTurn(0, 1410)},
        {"Claude Code, having said it before sending", "claude", claudeTurn(0, 410, 150)},
        {"Codex at once", "codex", codexTurn(0, 400)},
        {"Codex a second later", "codex", codexTurn(0, 1400)},
        {"Codex at once, having sent the same before", "codex", codexTurn(0, 400), {earlier}},
        // The reply of an earlier turn, or one before an earlier send, is never the copy of a later relay.
        {"Claude Code twice at once", "claude", claudeTurn(0, 410) + claudeTurn(5000, 410)},
        {"Claude Code twice a second later", "claude", claudeTurn(0, 1410) + claudeTurn(5000, 1410)},
        {"Claude Code twice, having said it before the second", "claude",
         claudeTurn(0, 410) + claudeTurn(5000, 410, 150)},
        {"Codex twice at once", "codex", codexTurn(0, 400) + codexTurn(5000, 400)},
        {"Codex twice a second later", "codex", codexTurn(0, 1400) + codexTurn(5000, 1400)},
    };
    for (const auto& [name, tool, transcript, before] : cases) {
        const ConversationPage page = parsed(tool, transcript);
        QList<Messages::Message> messages = before;
        // The messages from before the page come first. After them each turn adds the relay, the
        // prompt, "On it." and the reply, in this order, since the relay's time is rounded down to
        // the start of the turn.
        QStringList expected(before.size(), "Done.");
        for (qsizetype turn = 0; turn < page.sends.size(); ++turn) {
            messages << sent(int(turn) * 5);
            expected += {"Done.", "Tell me when it's done", "On it.", "Done."};
        }
        // Each turn has one prompt with "Tell me", so this proves that the parser found one send
        // per turn. Without it the loop above could have built its expectation from too few turns.
        ASSERT_EQ(page.sends.size(), transcript.filter("Tell me").size()) << name;
        const QList<Line> lines = ConversationLines::newest(80, page, messages, "me").lines;
        EXPECT_EQ(Lists::mapped(lines, &Line::text), expected) << name;
        // The texts alone can't tell a relay from a reply, since both read "Done."; this makes
        // sure that the relay leads and the agent's own words end the list.
        EXPECT_TRUE(lines.first().message && !lines.last().message) << name;
    }
}

// A turn begins also where Lumvane woke the agent, with a prompt that the page doesn't show: what the agent said before
// that, without relaying it, was its reply there.
TEST(ConversationLines, AReplyBeforeTheAgentWasWokenIsNoCopyOfARelayAfterIt)
{
    // Built around the parser's own mark, so that the prompt is recognised as a wake. It is put
    // between quotes as it is, so it must hold nothing that JSON would have to escape.
    const QString wake = "Ann " + TranscriptLines::wakeMark.toString() + ". Answer it.";
    QStringList claude = claudeTurn(5000, 410);
    // Replaces only the turn's prompt; the call, its result and the reply keep their times.
    claude[0] = claudeLine(5100, "user", '"' + wake + '"');
    QStringList codex = codexTurn(5000, 400);
    codex[0] = codexLine(5100, QString(R"({"type":"UserMessage","content":[{"type":"text","text":"%1"}]})").arg(wake));
    const struct {
        QString tool;
        QStringList lines;
    } cases[] = {
        {"claude",
         QStringList{claudeLine(100, "user", R"("Tell me when it's done")"),
                     claudeLine(200, "assistant", R"([{"type":"text","text":"Done."}])")}
             + claude},
        {"codex",
         QStringList{
             codexLine(100, R"({"type":"UserMessage","content":[{"type":"text","text":"Tell me when it's done"}]})"),
             codexLine(200, R"({"type":"AgentMessage","content":[{"type":"Text","text":"Done."}]})")}
             + codex},
    };
    // The relay is logged at 5 s and the earlier reply was said at 0.2 s. By text and time alone
    // that reply would pass for the copy, as the test above accepts a gap of 252 s; only the wake
    // at 5.1 s separates them.
    const Messages::Message sent{"sent", at(5), "me", "Me", Messages::person, "Ada", "Done."};
    for (const auto& [tool, transcript] : cases) {
        const ConversationPage page = parsed(tool, transcript);
        // The wake is missing from the lines, so the page must report it apart; if it weren't
        // recognised, the checks below would test something else.
        ASSERT_EQ(page.wakes.size(), 1) << tool;
        const QList<Line> lines = ConversationLines::newest(80, page, {sent}, "me").lines;
        EXPECT_THAT(Lists::mapped(lines, &Line::text),
                    ElementsAre("Tell me when it's done", "Done.", "Done.", "On it.", "Done."))
            << tool;
        EXPECT_TRUE(lines[2].message) << tool;
    }
}

// Runs each agent twice per pause: the first run starts a session and the second continues it in
// the same folder, so that one transcript holds two sends and two replies.
TEST(ConversationLines, ARealAgentsReplyShowsBesideWhatItSent)
{
    WITH_REAL_AGENTS();
    const QString script = Messages::installScript();
    const struct {
        QString tool;
        std::function<QStringList(const QString&, bool)> arguments;
    } agents[] = {
        {"claude",
         [](const QString& prompt, bool again) {
             return QStringList{"-p", prompt, "--allowedTools", "Bash"}
             + (again ? QStringList{"--continue"} : QStringList());
         }},
        {"codex",
         [](const QString& prompt, bool again) {
             return QStringList{"exec", "--skip-git-repo-check",     "-s", "danger-full-access",
                                "-c",   "approval_policy=on-request"}
             + (again ? QStringList{"resume", "--last"} : QStringList()) + QStringList{prompt};
         }},
    };
    // After the command's result the scripted model says "Done.". The same session relays "Done." and replies so, and
    // then again in a second turn, where its reply comes at once or a second later.
    for (const auto& [tool, arguments] : agents) {
        // The pause follows the send inside the same command, so the command's result, and with it
        // the reply, comes at least a second after the message was logged. Only the second run
        // uses it.
        for (const QString pause : {"", "; sleep 1"}) {
            for (const bool again : {false, true}) {
                const QString prompt = QString("run: '%1' send you Done.%2").arg(script, again ? pause : "");
                const auto run = Subprocess::run(findProgram(tool, processEnvironment()).value(),
                                                 arguments(prompt, again), {.cwd = inHome("project")});
                ASSERT_EQ(run.status, 0) << run.stdout << run.stderr;
            }
            // Both messages must come from the same sender, which proves that the second run
            // continued the session; that sender's id then finds the transcript to read.
            const QList<Messages::Message> sent = Messages::log(2);
            ASSERT_EQ(sent.size(), 2) << tool;
            ASSERT_EQ(sent[0].from, sent[1].from) << tool;
            ASSERT_EQ(sent[1].body, "Done.") << tool;
            const auto page = await(SessionTranscript({.sessionID = sent[1].from, .tool = tool}).read());
            const QList<Line> lines = ConversationLines::newest(80, page, sent, sent[1].from).lines;
            // Four are two relays and two replies. Three would mean that a reply was taken for a
            // copy; the count of lines with a message below shows that two of the four are the
            // relays.
            EXPECT_EQ(std::ranges::count(lines, QString("Done."), &Line::text), 4)
                << tool << pause << Lists::mapped(lines, &Line::text).join(" | ");
            EXPECT_EQ(std::ranges::count_if(lines, [](const Line& line) { return line.message.has_value(); }), 2)
                << tool << pause;
        }
    }
}

// The gaps add up to entries at 0, 299, 599, 1499 and 2400 s. A gap of 300 s starts a group where
// 299 s doesn't, and the time shows after 901 s but not after 900 s.
TEST(ConversationLines, GroupsByTheGapAlsoToALineThatIsNotShown)
{
    QList<TranscriptEntry> entries;
    int seconds = 0;
    for (const int gap : {0, 299, 300, 900, 901})
        entries.append({quint64(entries.size()), at(seconds += gap), false, "Text"});

    // Four of five lines fit, so the entry at 0 s is hidden. The first line shown still measures
    // its 299 s from it and therefore starts no group.
    const auto newest = ConversationLines::newest(4, {.entries = entries}, {}, "me");
    EXPECT_TRUE(newest.hasEarlier);
    EXPECT_THAT(Lists::mapped(newest.lines, &Line::startsGroup), ElementsAre(false, true, true, true));
    EXPECT_THAT(Lists::mapped(newest.lines, &Line::showsTime), ElementsAre(false, false, false, true));
    // A limit equal to the number of entries hides nothing, so nothing earlier is reported.
    EXPECT_FALSE(ConversationLines::newest(5, {.entries = entries}, {}, "me").hasEarlier);
}

} // namespace
} // namespace lumvane::test
