#include "ui/conversation/ConversationLines.h"

#include "base/Dates.h"
#include "base/Environment.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Subprocess.h"
#include "core/transcripts/SessionTranscript.h"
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

TEST(ConversationLines, DropsOnlyTheEntryThatEachRelayCameFrom)
{
    const auto relay = [](const QString& id, int seconds) {
        return Messages::Message{id, at(seconds), "me", "Me", "other", "Tests", "Done."};
    };
    const QList<TranscriptEntry> entries{{1, at(0), false, "Done."},    {2, at(98), false, "Done."},
                                         {3, at(400), false, "Done."},  {4, at(5000), false, "Done."},
                                         {5, at(5003), false, "Done."}, {6, at(90'000), false, "Done."}};
    const auto shown = [&](const QList<Messages::Message>& messages) {
        const QList<Line> lines = ConversationLines::newest(80, {.entries = entries}, messages, "me").lines;
        return Lists::mapped(Lists::filtered(lines, [](const Line& line) { return !line.message; }), &Line::id);
    };
    EXPECT_THAT(shown({relay("a", 100)}), ElementsAre("t1", "t3", "t4", "t5", "t6"));
    EXPECT_THAT(shown({relay("a", 5004), relay("b", 5004)}), ElementsAre("t1", "t2", "t3", "t6"));
    EXPECT_THAT(shown({relay("a", 50'000)}), ElementsAre("t1", "t2", "t3", "t4", "t5", "t6"));
    // What the agent wrote after the relay is not where the relay came from; the time of a message is in whole seconds.
    EXPECT_THAT(shown({relay("a", 350)}), ElementsAre("t1", "t3", "t4", "t5", "t6"));
    EXPECT_THAT(shown({relay("a", 4999)}), ElementsAre("t1", "t2", "t3", "t5", "t6"));
}

// The lines of a transcript, read as a session's page reads them.
ConversationPage parsed(const QString& tool, const QStringList& lines)
{
    TranscriptParser parser(tool);
    quint64 offset = 0;
    for (const QString& line : lines) {
        const QByteArray bytes = line.toUtf8();
        parser.take(bytes, offset);
        offset += bytes.size() + 1;
    }
    return parser.page();
}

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

// The agent sends "Done." with the message script, which logs it in whole seconds, and then says "Done." itself.
TEST(ConversationLines, ShowsWhatTheAgentSaysAfterItSentTheSame)
{
    const auto claude = [](std::optional<int> copy, int reply) {
        QStringList lines{claudeLine(100, "user", R"("Tell me when it's done")"),
                          claudeLine(200, "assistant", R"([{"type":"text","text":"On it."}])")};
        if (copy)
            lines << claudeLine(*copy, "assistant", R"([{"type":"text","text":"Done."}])");
        return parsed("claude",
                      lines << claudeLine(210, "assistant",
                                          R"([{"type":"tool_use","id":"s","name":"Bash",)"
                                          R"("input":{"command":"'/h/.lumvane/bin/)"
                                          R"(lumvane-message' send you Done."}}])")
                            << claudeLine(300, "user",
                                          R"([{"type":"tool_result","tool_use_id":"s",)"
                                          R"("content":"Sent to you."}])")
                            << claudeLine(reply, "assistant", R"([{"type":"text","text":"Done."}])"));
    };
    const auto codex = [](int reply) {
        return parsed("codex",
                      {codexLine(100,
                                 R"({"type":"UserMessage","content":[{"type":"text",)"
                                 R"("text":"Tell me when it's done"}]})"),
                       codexLine(200, R"({"type":"AgentMessage","content":[{"type":"Text","text":"On it."}]})"),
                       codexLine(300,
                                 R"({"type":"CommandExecution","command":["/bin/bash","-lc",)"
                                 R"("lumvane-message send you Done."]})"),
                       codexLine(reply, R"({"type":"AgentMessage","content":[{"type":"Text","text":"Done."}]})")});
    };
    const Messages::Message sent{"sent", at(0), "me", "Me", Messages::person, "Ada", "Done."};
    // Sent long before, by a call that is older than the page.
    const Messages::Message earlier{"earlier", at(-100), "me", "Me", Messages::person, "Ada", "Done."};
    const struct {
        const char* name;
        ConversationPage page;
        QList<Messages::Message> messages = {};
    } cases[] = {
        {"Claude Code at once", claude({}, 410)},
        {"Claude Code a second later", claude({}, 1410)},
        {"Claude Code, having said it before sending", claude(150, 410)},
        {"Codex at once", codex(400)},
        {"Codex a second later", codex(1400)},
        {"Codex at once, having sent the same before", codex(400), {earlier}},
    };
    for (const auto& [name, page, before] : cases) {
        ASSERT_EQ(page.sends.size(), 1) << name;
        const QList<Line> lines = ConversationLines::newest(80, page, before + QList{sent}, "me").lines;
        const QStringList expected =
            QStringList(before.size(), "Done.") + QStringList{"Done.", "Tell me when it's done", "On it.", "Done."};
        EXPECT_EQ(Lists::mapped(lines, &Line::text), expected) << name;
        EXPECT_TRUE(lines.first().message && !lines.last().message) << name;
    }
}

TEST(ConversationLines, ARealAgentsReplyShowsBesideWhatItSent)
{
    WITH_REAL_AGENTS();
    const QString script = Messages::installScript();
    const struct {
        QString tool;
        std::function<QStringList(const QString&)> arguments;
    } agents[] = {
        {"claude", [](const QString& prompt) { return QStringList{"-p", prompt, "--allowedTools", "Bash"}; }},
        {"codex",
         [](const QString& prompt) {
             return QStringList{"exec", "--skip-git-repo-check",      "-s",  "danger-full-access",
                                "-c",   "approval_policy=on-request", prompt};
         }},
    };
    // After the command's result the scripted model says "Done.".
    for (const auto& [tool, arguments] : agents) {
        for (const QString pause : {"", "; sleep 1"}) {
            const QString prompt = QString("run: '%1' send you Done.%2").arg(script, pause);
            const auto run = Subprocess::run(findProgram(tool, processEnvironment()).value(), arguments(prompt),
                                             {.cwd = inHome("project")});
            ASSERT_EQ(run.status, 0) << run.stdout << run.stderr;
            const Messages::Message sent = Messages::log(1).value(0);
            ASSERT_EQ(sent.body, "Done.") << tool;
            const auto page = await(SessionTranscript({.sessionID = sent.from, .tool = tool}).read());
            const QList<Line> lines = ConversationLines::newest(80, page, {sent}, sent.from).lines;
            EXPECT_EQ(std::ranges::count(lines, QString("Done."), &Line::text), 2)
                << tool << pause << Lists::mapped(lines, &Line::text).join(" | ");
        }
    }
}

TEST(ConversationLines, GroupsByTheGapAlsoToALineThatIsNotShown)
{
    QList<TranscriptEntry> entries;
    int seconds = 0;
    for (const int gap : {0, 299, 300, 900, 901})
        entries.append({quint64(entries.size()), at(seconds += gap), false, "Text"});

    const auto newest = ConversationLines::newest(4, {.entries = entries}, {}, "me");
    EXPECT_TRUE(newest.hasEarlier);
    EXPECT_THAT(Lists::mapped(newest.lines, &Line::startsGroup), ElementsAre(false, true, true, true));
    EXPECT_THAT(Lists::mapped(newest.lines, &Line::showsTime), ElementsAre(false, false, false, true));
    EXPECT_FALSE(ConversationLines::newest(5, {.entries = entries}, {}, "me").hasEarlier);
}

} // namespace
} // namespace lumvane::test
