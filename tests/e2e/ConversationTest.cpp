/*
 * Tests the conversation page: reading and selecting, side chats, sending a message, and moving a
 * session from an outside terminal into one of the window's own. Most tests open a session from a
 * sample world or a hand-written record and steer it with a scripted transcript or a shell script.
 * The last two start real agents through a helper that first approves the hooks. Many steps change
 * the layout or run in another process, so the tests wait for a state to settle before they
 * measure, click or compare.
 */
#include "e2e/RealWindow.h"

#include "app/roles/Navigation.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/sessions/SideChatStore.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "core/hooks/Messages.h"
#include "support/RealAgents.h"
#include "support/TerminalProcess.h"
#include "support/app/SampleWorld.h"
#include "support/app/ScriptedTranscript.h"
#include "ui/conversation/SessionBubble.h"
#include "ui/kit/Clipboard.h"
#include "ui/kit/Kit.h"
#include "ui/terminal/TerminalView.h"

namespace lumvane::test {
namespace {

// Connecting comes first, so that the store has read its sessions. An unknown id throws at
// value(), which ends the test here instead of leaving it on an empty page.
ClaudeSession openOutsideSession(const RealWindow& window, const QString& id)
{
    await(window.model().local().connect());
    const ClaudeSession session = window.model().local().session(id).value();
    window.model().navigation().open(session);
    return session;
}

TEST(Conversation, KeepsTheReadingPlaceAndTheSelection)
{
    RealWindow window;
    const SampleWorld world(window.model());
    const ScriptedTranscript transcript(openOutsideSession(window, world.outsideWorking));
    // Each exchange is a question and an answer. At first the last 80 lines show, from Question 61
    // to Answer 100, and asking for earlier ones adds 80 more, back to Question 21.
    transcript.exchanges(100);
    ASSERT_TRUE(window.comesToShow("Answer 100"));
    // Looks the text up afresh at each call and gives its height in the window, so that places can
    // be compared even if the line's widget was rebuilt.
    const auto top = [&](const QString& text) { return window.get(text)->mapTo(window.window(), QPoint()).y(); };
    const auto* scroll = Widgets::ancestor<ScrollArea>(window.get("Answer 100"));
    EXPECT_TRUE(scroll->isAtEnd());
    EXPECT_FALSE(window.shows("Answer 60"));

    // The line that was the first shown goes to the top of the column, with the earlier lines above it.
    window.hover("Show earlier messages");
    window.click("Show earlier messages");
    ASSERT_TRUE(window.comesToShow("Question 21"));
    const int columnTop = scroll->viewport()->mapTo(window.window(), QPoint()).y();
    // The whole bubble is measured, since the text inside it may sit lower than its edge. The wait
    // lets the scrolling come to rest before the place is noted.
    EXPECT_TRUE(waitUntil([&] {
        return Widgets::ancestor<SessionBubble>(window.get("Question 61"))->mapTo(window.window(), QPoint()).y()
            == columnTop;
    }));
    const int place = top("Question 61");

    // A new line pushes the oldest that is shown out, and the line that the user reads stays where it is.
    window.doubleClick("Question 61");
    const QString selected = static_cast<Text*>(window.get("Question 61"))->selectedText();
    transcript.agent("A new line");
    ASSERT_TRUE(window.comesToShow("A new line"));
    // Question 21 to Answer 100 is already 160 lines, so one more pushes out the oldest. That
    // removes height above the line being read, which must not move or lose its selection.
    EXPECT_FALSE(window.shows("Question 21"));
    EXPECT_EQ(top("Question 61"), place);
    EXPECT_EQ(static_cast<Text*>(window.get("Question 61"))->selectedText(), selected);

    window.click("Add to chat");
    // The double click selected one word. It arrives as a quote with an empty line after it, ready
    // for the user's own words.
    EXPECT_TRUE(window.comesToShow("> Question\n\n"));
    window.type("Why?");
    window.press("Return");
    // Sending takes the reader back to the end, away from the place that was kept until now.
    EXPECT_TRUE(waitUntil([&] { return scroll->isAtEnd(); }));
}

TEST(Conversation, SelectedTextGoesToASideChatWhoseAnswerStreamsAndStops)
{
    RealWindow window;
    const SampleWorld world(window.model());
    const ScriptedTranscript transcript(openOutsideSession(window, world.outsideWorking));
    transcript.person("Keep the old keys readable for a week, then drop them.");
    transcript.agent("Understood");
    transcript.plan(
        {{"completed", "Read the cache"}, {"in_progress", "Write the migration"}, {"pending", "Run the tests"}});
    // Reads its input to the end, streams one piece of an answer and then never finishes, so Stop
    // stays available until it is pressed. With exec the sleep takes over the shell's process, so
    // ending that process leaves no child behind.
    scriptProgram("claude", R"(cat > /dev/null
echo '{"type":"stream_event","event":{"type":"content_block_delta","delta":{"type":"text_delta","text":"It means **yes**"}}}'
exec sleep 600)");

    // The plan comes last and moves the lines above it.
    ASSERT_TRUE(window.comesToShow("Write the migration"));
    window.doubleClick("Understood");
    ASSERT_TRUE(window.comesToShow("Ask in side chat"));
    window.saveScreenshots("conversation");
    window.click("Ask in side chat");
    ASSERT_TRUE(window.comesToShow("> Understood\n\n"));
    window.saveScreenshots("side-chat-new");
    window.type("What does that mean?");
    window.press("Return");
    // The script sent "**yes**"; the marks are gone because the answer is shown as formatted text.
    ASSERT_TRUE(window.comesToShow("It means yes"));
    window.saveScreenshots("side-chat");

    window.click("Stop");
    EXPECT_TRUE(window.comesToHide("Stop"));
    // Stopping ends the answer but keeps the part that had already come.
    EXPECT_TRUE(window.shows("It means yes"));
    window.resize(900, 600);
    window.saveScreenshots("side-chat-narrow");

    // The column stays for the session in a terminal of ours, where the selection is the terminal's.
    window.model().navigation().show(Selection::terminal(world.working));
    ASSERT_TRUE(waitUntil([&] { return window.find("Ask a side question"); }));
    auto* terminal = Widgets::descendants<TerminalView>(window.window()).first();
    // Until the terminal has printed something, the drag below would have no text to select.
    ASSERT_TRUE(waitUntil([&] { return !terminal->visibleText().trimmed().isEmpty(); }));
    window.hover(terminal); // so that its place is settled
    // Gives the xdotool arguments for moving to the first cell of a row. The cell's centre goes
    // from the view's coordinates to the desktop's and then to screen pixels. As these are only
    // arguments, the move, press, second move and release go out as one command.
    const auto moveTo = [&](int row) {
        return QStringList{"mousemove"} + inScreenPixels(terminal->mapToGlobal(terminal->cellRect(row, 0).center()));
    };
    xdotool(moveTo(0) << "mousedown"
                      << "1" << moveTo(12) << "mouseup"
                      << "1");
    ASSERT_TRUE(window.comesToShow("Add to chat"));
    window.saveScreenshots("terminal-selection");
    window.click("Ask in side chat");
    // Side chat drafts are kept by session id, so the quote must be found under the session that
    // is on screen.
    const QString hosted = window.model().navigation().sessionOnScreen().value().sessionID;
    EXPECT_TRUE(window.model().side().drafts.value().value(hosted).startsWith('>'));
    window.click("Close");
    EXPECT_FALSE(window.model().side().shown.value());
}

TEST(Conversation, MovingASessionEndsItAndResumesItInATerminalOfOurs)
{
    RealWindow window;
    // Fails unless its input is a terminal. In one it prints its arguments and stays open, so the
    // text on screen shows how it was started.
    scriptProgram("claude", R"([ -t 0 ] && echo "$*" && exec cat)");
    // The outside session runs a program of the same name from another folder by its full path, so
    // it is not the script above.
    Files::write(inHome("outside/claude"), "#!/bin/sh\nsleep 600\n", 0755);
    const TerminalProcess outside("exec \"$HOME/outside/claude\"");
    const QString id = "0b6f1c52-7a1e-4c1d-9a55-3f1d2e6a7b03";
    // The record carries the pid of the live process, and its file is named after it. The session
    // can be opened only once the store has read this file, hence the wait below.
    const QJsonObject entry{{"pid", outside.pid()}, {"sessionId", id},  {"name", "Tidy up"},
                            {"cwd", Paths::home()}, {"status", "busy"}, {"entrypoint", "cli"}};
    writeInHome(QString(".claude/sessions/%1.json").arg(outside.pid()), Json::compact(entry));
    ASSERT_TRUE(waitUntil([&] { return window.model().local().session(id).has_value(); }));
    openOutsideSession(window, id);

    window.click("Move to Lumvane");
    ASSERT_TRUE(window.comesToShow("Move Tidy up to Lumvane?"));
    window.saveScreenshots("move");
    window.click("Move");
    // A long command wraps at the terminal's width, so line breaks are removed before the search.
    // value(0) gives null while there is no terminal view yet, and the wait goes on.
    EXPECT_TRUE(waitUntil([&] {
        const TerminalView* terminal = Widgets::descendants<TerminalView>(window.window()).value(0);
        return terminal && terminal->visibleText().remove('\n').contains("--resume " + id);
    })) << window.texts().join('|');
    // The outside session must leave the list too, or the same conversation would be open in two
    // places.
    EXPECT_TRUE(waitUntil([&] { return !window.model().local().session(id); }));
}

// The window, with Lumvane's hooks approved in Codex, where a real agent runs outside it.
class OutsideAgent {
public:
    // The hooks are approved before the agent starts, so that it runs with them from its first
    // moment. The checks are EXPECT because ASSERT returns from the function, which a constructor
    // does not allow.
    explicit OutsideAgent(const QString& command, const QString& shots = {})
    {
        await(local.connect());
        EXPECT_TRUE(waitUntil([&] { return window.model().navigation().showCodexApproval.value(); }, 60s));
        // The button's label holds the number of pending hooks, so it is put together only after
        // the wait for the approval page.
        QWidget* approve = window.get(QString("Approve %1 Hooks").arg(local.codexPending().size()));
        if (!shots.isEmpty())
            window.saveScreenshots(shots);
        window.click(approve);
        EXPECT_TRUE(window.comesToHide("Approve Lumvane's Codex hooks"));
        EXPECT_TRUE(local.codexPending().isEmpty());
        // With exec the agent takes over the shell's process, so the pid known here is the agent's
        // own, which open() compares.
        agent.emplace(("cd ~/project && exec " + command).toUtf8());
    }

    // Waits up to 60 seconds, as real agents are slow to start and answer. The agent's output is
    // read on each turn and dropped, since a program stalls when its terminal is left unread; only
    // the condition decides the result.
    bool eventually(const std::function<bool()>& condition)
    {
        return waitUntil([&] { return agent->output(), condition(); }, 60s);
    }

    // Claude Code by its process: reading the plan's usage runs another Claude Code for a moment. Codex's hooks tell
    // of the process of its own program, which its launcher runs.
    [[nodiscard]] bool open(const QString& tool = "claude")
    {
        const auto listed = [&] {
            return Lists::first(local.sessions(), [&](const ClaudeSession& session) {
                return session.tool == tool && (tool != "claude" || session.pid == agent->pid());
            });
        };
        // The agent is listed some time after it starts. If it doesn't appear in time, the page on
        // screen is left as it is and the caller gets false.
        if (!eventually([&] { return listed().has_value(); }))
            return false;
        window.model().navigation().open(*listed());
        return true;
    }

    RealWindow window;
    LocalSessionStore& local = window.model().local();
    // Empty until the hooks are approved. Declared last, it is destroyed first, while the window
    // and the store that the reference above points into still exist.
    std::optional<TerminalProcess> agent;
};

// A paste that its hook could never hand over is refused in the window, and stays in the field to be cut down.
TEST(Conversation, AMessageTooLongForItsHookIsRefusedAndStaysInTheField)
{
    RealWindow window;
    const SampleWorld world(window.model());
    openOutsideSession(window, world.outsideWaiting);
    ASSERT_TRUE(waitUntil([&] { return window.find("Message Upgrade the tax library"); }));
    auto* field = static_cast<TextArea*>(window.get("Message Upgrade the tax library"));
    // The line is 23 bytes long, so this is the smallest number of whole lines that goes over the
    // limit. With a limit of 100 it would be 100 / 23 + 1 = 5 lines, or 115 bytes.
    const QString pasted = QString("a line of a pasted log\n").repeated(Messages::mostMessageBytes / 23 + 1);
    window.click(field);
    Clipboard::copy(pasted);
    window.press("ctrl+v");
    // A long paste goes into the field bit by bit. Return pressed before it is complete could send
    // a shorter text that is not refused.
    ASSERT_TRUE(waitUntil([&] { return field->text().size() == pasted.size() && !field->isFilling(); }));
    window.press("Return");
    ASSERT_TRUE(window.comesToShow(Messages::tooLong()));
    window.saveScreenshots("message-too-long");
    // This Return closes the refusal and must not send the message again or empty the field.
    window.press("Return");
    ASSERT_TRUE(window.comesToHide(Messages::tooLong()));
    // Compared inside EXPECT_TRUE so that a failure prints a length and not the whole paste twice.
    EXPECT_TRUE(field->text() == pasted) << "the field holds " << field->text().size() << " characters";
    EXPECT_TRUE(Messages::log(10).isEmpty());
}

TEST(Conversation, ARealSessionIsReadWithItsPlanAndReachedByAMessage)
{
    WITH_REAL_AGENTS();
    OutsideAgent outside("claude plan", "codex-hooks");
    RealWindow& window = outside.window;
    const auto eventually = std::bind_front(&OutsideAgent::eventually, &outside);
    ASSERT_TRUE(outside.open());
    ASSERT_TRUE(eventually([&] { return window.shows("Done.") && window.shows("Make the change"); }))
        << window.texts().join('|');

    window.click(Widgets::descendants<TextArea>(window.window()).last());
    window.type("Say something");
    window.press("Return");
    // Looks at the far end, in the record of what the model was asked, because the window could
    // show a message that never reached the agent.
    EXPECT_TRUE(eventually([&] { return Files::read(inHome("model-requests.jsonl"))->contains("Say something"); }));
    EXPECT_TRUE(window.comesToShow("Say something"));
    window.saveScreenshots("real-session");
}

TEST(Conversation, TheRealCodexsPlanShows)
{
    WITH_REAL_AGENTS();
    OutsideAgent outside("env TERM=xterm-256color codex plan");
    ASSERT_TRUE(outside.open("codex"));
    ASSERT_TRUE(outside.eventually([&] { return outside.window.shows("Make the change"); }))
        << outside.window.texts().join('|');
    EXPECT_TRUE(outside.window.shows("1 of 3")) << outside.window.texts().join('|');
    outside.window.saveScreenshots("codex-plan");
}

} // namespace
} // namespace lumvane::test
