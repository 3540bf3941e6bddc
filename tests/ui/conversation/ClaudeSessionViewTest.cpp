/*
 * Tests the page of a session that runs outside the app's own terminals, and the conversation
 * inside it. The fixture holds a live session named api, and each test prepares hooks, transcripts
 * or terminals before it opens the page. What the user sends is followed to where it ends up: the
 * message queue, the clipboard or a hosted terminal. Transcripts are written while the page is
 * open, and the tests wait for it to read them.
 */
#include "ui/conversation/ClaudeSessionView.h"

#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "base/Files.h"
#include "base/Json.h"
#include "core/hooks/Relay.h"
#include "core/sessions/ClaudeSessions.h"
#include "support/TerminalProcess.h"
#include "support/Test.h"
#include "support/app/AppFixture.h"
#include "support/app/ScriptedTranscript.h"
#include "support/ui/Screen.h"
#include "ui/conversation/ConnectMessagesCard.h"
#include "ui/conversation/SessionConversation.h"
#include "ui/kit/ChatField.h"
#include "ui/kit/Kit.h"
#include "ui/kit/TipPanel.h"
#include "ui/shell/Parts.h"

#include <QScrollBar>

#include <unistd.h>

namespace lumvane::test {
namespace {

class OutsideSessionPage : public testing::Test {
protected:
    // The page is built on demand so that a test can connect, label or write a transcript first.
    // The helpers below dereference screen and therefore need this call before them.
    void open() { screen.emplace(make<ClaudeSessionView>(Parts::sessionPage(model), session)); }
    bool comesToShow(const QString& text) const
    {
        return waitUntil([&] { return screen->shows(text); });
    }
    // The field's name contains the session's name, so a test that renames the session has to look
    // for the field in another way. The cast is unchecked and relies on that name belonging to a
    // TextArea.
    QString draft() const { return static_cast<TextArea*>(screen->get("Message api"))->toPlainText(); }
    // Typing adds to what the draft already holds, so an empty text sends the draft as it stands.
    void send(const QString& text) const
    {
        screen->type("Message api", text);
        screen->press(Qt::Key_Return);
    }

    AppFixture app;
    AppModel& model = app.model;
    Live<ClaudeSession> session{
        {.sessionID = "s1", .name = "api", .cwd = inHome("api"), .status = ClaudeSession::Status::busy}};
    // Declared last and so destroyed first, while the session and the model that its page uses
    // still exist.
    std::optional<Screen> screen;
};

TEST_F(OutsideSessionPage, QueuesAMessageAndNeverTakesBackOneThatWasDelivered)
{
    open();
    EXPECT_TRUE(comesToShow("No messages yet. What you and api say shows here."));
    EXPECT_FALSE(screen->get("Message api")->isEnabled());
    const QWidget* card = Widgets::descendants<ConnectMessagesCard>(screen->window()).first();
    const QRect across(card->mapTo(screen->window(), QPoint()), card->size());
    EXPECT_EQ(across.left(), 16);
    // QRect::right() is left + width - 1. In a window 900 wide, a card from 16 with a width of 868
    // ends at 883, which is 900 - 17 and leaves 16 points free on both sides.
    EXPECT_EQ(across.right(), screen->window()->width() - 17);
    const QWidget* field = Widgets::descendants<ChatField>(screen->window()).first();
    // The point at y = height lies just below the field's last row, so the gap beneath it is
    // exactly 12.
    EXPECT_EQ(field->mapTo(screen->window(), QPoint(0, field->height())).y(), screen->window()->height() - 12);
    saveScreenshots(screen->window(), "session-unconnected");
    screen->click("Turn On Messages");
    ASSERT_TRUE(waitUntil([&] { return !screen->find("Turn On Messages"); }));

    send(" ");
    EXPECT_EQ(model.actions().notice.value(), "Write a message first.");
    EXPECT_EQ(draft(), " ");
    send("Use the cache");
    ASSERT_TRUE(comesToShow("Edit"));
    screen->type("Message api", "and more");
    screen->click("Edit");
    // The message taken back goes ahead of what was typed in the meantime, on a line of its own,
    // so neither text is lost.
    EXPECT_EQ(draft(), "Use the cache\nand more");
    ASSERT_TRUE(waitUntil([&] { return model.local().waiting().isEmpty(); }));
    EXPECT_FALSE(screen->shows("Use the cache")) << "it was never delivered";

    // Queues the joined draft from above without adding to it.
    send("");
    ASSERT_TRUE(comesToShow("Edit"));
    Messages::unsend(model.local().messages().last()); // as the session's hook takes it
    screen->click("Edit");
    // The message left the queue before the click, so Edit must not bring it back: sending it
    // again would deliver it twice.
    EXPECT_EQ(draft(), "");
    EXPECT_TRUE(comesToShow("Copy and open its window"));
    send("One more");
    ASSERT_TRUE(comesToShow("Edit"));
    saveScreenshots(screen->window(), "session-queued");
}

// The page's own header buttons are glyphs whose tips name no keys; the menu's command has its own.
TEST_F(OutsideSessionPage, ItsHeaderTipsNameNoKeys)
{
    open();
    TipPanel& panel = TipPanel::shared();
    for (const QString name : {"Open in its window", "Relay"}) {
        screen->hover(name);
        // One panel serves all buttons and may still show the previous tip, so the wait also asks
        // for the right name.
        ASSERT_TRUE(waitUntil([&] { return panel.isVisible() && visibleTexts(&panel).value(0) == name; })) << name;
        // The two texts are the name and its explanation; a third would be the keys.
        EXPECT_EQ(visibleTexts(&panel).size(), 2) << visibleTexts(&panel).join(" | ");
    }
}

TEST_F(OutsideSessionPage, AQueuedMessageIsRemovedOrSentAtOnceByTheWayThatThereIs)
{
    // Connecting before the page opens lets the field take text at once, without the card's
    // button.
    await(model.local().connect());
    open();
    // Leaves the queue empty for the next step. An ASSERT that fails in here ends the lambda but
    // not the test.
    const auto sendAndClick = [&](const QString& text, const QString& button) {
        send(text);
        ASSERT_TRUE(comesToShow(button));
        screen->click(button);
        ASSERT_TRUE(waitUntil([&] { return !screen->find(button); }));
        EXPECT_TRUE(model.local().waiting().isEmpty());
    };
    sendAndClick("Never mind", "Remove");
    EXPECT_FALSE(screen->shows("Never mind"));

    // Its window can't be found, so the message waits on where it was.
    send("Paste this");
    ASSERT_TRUE(comesToShow("Send in its window"));
    screen->click("Send in its window");
    ASSERT_TRUE(waitUntil([&] { return model.actions().notice.value().has_value(); }));
    EXPECT_TRUE(
        model.actions().notice.value()->endsWith(". The message stays queued, and a copy of it is on the clipboard."))
        << model.actions().notice.value()->toStdString();
    EXPECT_EQ(Clipboard::text(), "Paste this");
    // A failed attempt must not use the message up: it is copied, and it still waits for the
    // session.
    EXPECT_EQ(model.local().waiting().size(), 1);
    EXPECT_TRUE(screen->shows("Paste this"));
    // The queue is cleared because the next step expects it to be empty once its own message has
    // gone.
    screen->click("Remove");
    ASSERT_TRUE(waitUntil([&] { return model.local().waiting().isEmpty(); }));

    const QString address = app.run("report idle; cat", "api"); // a hosted session goes by its terminal's name
    // The label ties the terminal to session s1. From then on the page can type into it, and cat
    // prints back what it is given.
    await(model.runtime().label(address, {{"lumvane.session", "s1"}}));
    sendAndClick("Type this", "Send now");
    EXPECT_TRUE(app.waitForScreen(address, "Type this"));
}

// A paste longer than its hook could hand over is refused, and the draft stays to be cut down.
TEST_F(OutsideSessionPage, AMessageTooLongForItsHookIsRefusedAndItsDraftKept)
{
    await(model.local().connect());
    open();
    // The line is 23 bytes long with its line feed. The division rounds down, so one more repeat
    // is sure to pass the limit: for a limit of 100 it would be 100 / 23 + 1 = 5 lines, or 115
    // bytes.
    const QString pasted = QString("a line of a pasted log\n").repeated(Messages::mostMessageBytes / 23 + 1);
    auto* field = static_cast<TextArea*>(screen->get("Message api"));
    field->setFocus();
    Clipboard::copy(pasted);
    field->paste();
    // The field may still be taking in the paste, and a Return before it is done would not test
    // the whole text.
    ASSERT_TRUE(waitUntil([&] { return !field->isFilling(); }));
    screen->press(Qt::Key_Return);
    EXPECT_EQ(model.actions().notice.value(), Messages::tooLong());
    // Compared inside EXPECT_TRUE so that a failure prints the length and not the whole paste.
    EXPECT_TRUE(draft() == pasted) << "the draft holds " << draft().size() << " characters";
    // The refusal comes before anything is written, so the log has no entry.
    EXPECT_TRUE(Messages::log(10).isEmpty());
    saveScreenshots(screen->window(), "session-too-long");
}

TEST_F(OutsideSessionPage, ASessionItRelaysWithGoesByTheNameOfItsTerminal)
{
    const QString address = app.run("cat", "plan");
    await(model.runtime().label(address, {{"lumvane.session", "s2"}}));
    // The test's own process id stands for a session that is running. The folder gives the session
    // a second possible name, which must lose to the terminal's.
    const QJsonObject record{{"pid", ::getpid()}, {"sessionId", "s2"}, {"cwd", inHome("project-8f")}};
    Files::write(ClaudeSessions::directory() + "/s2.json", Json::compact(record));
    // The comma makes each try poll first and then look for the session.
    ASSERT_TRUE(waitUntil([&] { return await(model.local().poll()), model.local().session("s2").has_value(); }));
    const ClaudeSession other = *model.local().session("s2");
    Relay::send(*session, other, "Look at the tax", "Me", false);
    // One message goes out and one comes back, so the other session is named in both directions.
    Relay::deliver("s2", other.displayName(), "Claude Code", *session, "The tax is right", "Lumvane");
    await(model.local().poll());

    open();
    EXPECT_TRUE(comesToShow("To plan"));
    EXPECT_TRUE(screen->shows("plan"));
    EXPECT_FALSE(screen->shows("project-8f"));
    saveScreenshots(screen->window(), "session-relayed");
}

TEST_F(OutsideSessionPage, TheQueueSaysWhenItsMessagesGoIn)
{
    Files::makeFolder(inHome(".codex"));
    await(model.local().connect());
    open();
    send("Soon");
    // Each row gives the tool, its status, whether Codex may be woken, and the note expected.
    // Neighbouring rows expect different notes, so a note left over from the row before can't pass
    // for the new one.
    const std::tuple<const char*, const char*, bool, const char*> cases[]{
        {"claude", "busy", true, "Goes in at its next step"},
        {"claude", "idle", true, "Goes in when it next works"},
        {"codex", "waiting", true, "Starting a turn for it"},
        {"codex", "idle", false, "Goes in when it next works"},
    };
    for (const auto& [tool, status, wakes, note] : cases) {
        // Set before the session changes, so that the note is worked out from both new values.
        model.local().setWakeCodex(wakes);
        // The whole session is replaced while the same message keeps waiting, so the note alone
        // has to follow.
        session.set({.sessionID = "s1",
                     .name = "api",
                     .cwd = inHome("api"),
                     .status = Word<ClaudeSession::Status>(status),
                     .tool = tool});
        EXPECT_TRUE(comesToShow(note)) << tool << ' ' << status;
    }
}

// The newest 80 lines, and 80 more for each tap; a new line pushes the oldest shown out, wherever the user reads.
TEST_F(OutsideSessionPage, ShowsTheNewestEightyLines)
{
    const ScriptedTranscript transcript(*session);
    // 41 exchanges make 82 lines. The newest 80 leave out Question 1 and Answer 1, so Question 2
    // is the oldest shown.
    transcript.exchanges(41);
    open();
    ASSERT_TRUE(comesToShow("Answer 41"));
    EXPECT_TRUE(screen->shows("Question 2"));
    EXPECT_FALSE(screen->shows("Answer 1"));
    EXPECT_TRUE(screen->shows("Show earlier messages"));

    QWidget* column = screen->get("Answer 41");
    // Climbs from a line to the scroll area around it. The line must be inside one, or the loop
    // would run past the window.
    while (!dynamic_cast<ScrollArea*>(column))
        column = column->parentWidget();
    // The user now reads at the top, where a line that is pushed out would be noticed.
    static_cast<ScrollArea*>(column)->verticalScrollBar()->setValue(0);
    transcript.agent("Answer 42");
    ASSERT_TRUE(comesToShow("Answer 42"));
    EXPECT_FALSE(screen->shows("Question 2"));
    // With 83 lines, three fall away: Question 1, Answer 1 and Question 2. Answer 2 is the oldest
    // left.
    EXPECT_TRUE(screen->shows("Answer 2"));

    screen->click("Show earlier messages");
    EXPECT_TRUE(screen->shows("Question 1"));
    // The limit is now 160 and there are 83 lines, so nothing earlier remains to be offered.
    EXPECT_FALSE(screen->shows("Show earlier messages"));
}

TEST_F(OutsideSessionPage, ThePlanFoldsItselfWhenAllIsDone)
{
    const ScriptedTranscript transcript(*session);
    transcript.plan({{"completed", "Read"}, {"in_progress", "Write"}});
    open();
    ASSERT_TRUE(comesToShow("1 of 2"));
    EXPECT_TRUE(screen->shows("Write"));

    // The plan is written again as a whole, now with both steps completed, and the newer one takes
    // the place of the older.
    transcript.plan({{"completed", "Read"}, {"completed", "Write"}});
    ASSERT_TRUE(comesToShow("All 2 steps done"));
    EXPECT_TRUE(waitUntil([&] { return !screen->shows("Write"); }));
    // Folding hides the steps but keeps them, so a click on the heading brings them back.
    screen->click("Plan, 2 of 2 steps done");
    EXPECT_TRUE(screen->shows("Write"));
}

// The composer's suggested reply is put back after every read of the transcript while the transcript still suggests
// it, also when something else took it away in between.
TEST_F(OutsideSessionPage, TheTranscriptsSuggestedReplyStaysOffered)
{
    const ScriptedTranscript transcript(*session);
    transcript.agent("Ship it now or later?");
    transcript.tool("x__wrap_up", {{"actions", QJsonArray{QJsonObject{{"label", "Now"}}}}});
    const Live<std::optional<QString>> suggestion;
    // The conversation is built without the page around it, so that the test holds the suggestion
    // itself and can clear it.
    const Screen shown(
        make<SessionConversation>(Parts::sessionPage(model), session, suggestion, ConversationEnvironment{}));
    ASSERT_TRUE(waitUntil([&] { return *suggestion == "Now"; }));
    // Nothing new is written to the transcript after this, so the reply can come back only through
    // another read of the same lines.
    suggestion.set(std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return *suggestion == "Now"; }, 5s));
}

// The transcript is read only while the conversation is on screen, and read afresh when it comes back.
TEST_F(OutsideSessionPage, TheTranscriptIsReadWhileTheConversationShows)
{
    const ScriptedTranscript transcript(*session);
    transcript.agent("Ship it now or later?");
    const auto offer = [&](const QString& label) {
        transcript.tool("x__wrap_up", {{"actions", QJsonArray{QJsonObject{{"label", label}}}}});
    };
    offer("Now");
    const Live<std::optional<QString>> suggestion;
    const Screen shown(
        make<SessionConversation>(Parts::sessionPage(model), session, suggestion, ConversationEnvironment{}));
    ASSERT_TRUE(waitUntil([&] { return *suggestion == "Now"; }));
    // Hidden before the new offer is written, so that no read made while it was showing can pick
    // the offer up.
    shown.window()->hide();
    offer("Later");
    // A wait that is meant to fail runs its full time. It has to be long enough for a read to have
    // happened if reading had gone on.
    EXPECT_FALSE(waitUntil([&] { return *suggestion == "Later"; }, 2500ms));
    shown.window()->show();
    EXPECT_TRUE(waitUntil([&] { return *suggestion == "Later"; }, 5s));
}

TEST_F(OutsideSessionPage, AToolWithoutHooksIsWrittenToByTheClipboardOrInOurTerminal)
{
    // A live process gives the session a real id, and it sleeps for longer than the test should
    // need.
    const TerminalProcess process("sleep 60");
    session.set({.pid = process.pid(), .sessionID = "s1", .name = "api", .tool = "grok"});
    open();
    for (const char* absent : {"Side chat", "Turn On Messages", "Changes", "Show folder"})
        EXPECT_FALSE(screen->find(absent)) << absent;
    // Blanks would only take the place of what is on the clipboard.
    Clipboard::copy("Copied before");
    send("  ");
    EXPECT_EQ(model.actions().notice.value(), "Write a message first.");
    EXPECT_EQ(Clipboard::text(), "Copied before");
    EXPECT_EQ(draft(), "  ");
    // The old notice has to go, or the wait for the next one would be over at once.
    model.actions().notice = std::nullopt;
    // Typing adds to the draft, so the blanks are removed first; otherwise they would be copied
    // along with Hello.
    screen->press(Qt::Key_A, Qt::ControlModifier);
    screen->press(Qt::Key_Backspace);
    send("Hello");
    EXPECT_EQ(Clipboard::text(), "Hello");
    // The text is on the clipboard by now, so the draft can be emptied even though no window is
    // found.
    EXPECT_EQ(draft(), "");
    ASSERT_TRUE(waitUntil([&] { return model.actions().notice.value().has_value(); })) << "it has no window here";
    EXPECT_TRUE(model.actions().notice.value()->endsWith(
        ". It may run in tmux, over SSH or in the background. What you wrote is on the clipboard."))
        << model.actions().notice.value()->toStdString();
    // Without hooks nobody would collect a queued message, so none may be written.
    EXPECT_FALSE(Files::exists(Messages::logURL()));

    ASSERT_TRUE(waitUntil([&] { return screen->find("Move to Lumvane"); }));
    screen->click("Move to Lumvane");
    EXPECT_TRUE(screen->shows("Move api to Lumvane?"));
    // The move is only offered and then called off, so the session still runs outside for the next
    // step.
    screen->click("Cancel");

    // What the page adds to the draft is there in the terminal's bar too.
    screen->type("Message api", "Kept");
    const QString address = app.run("report idle; cat");
    await(model.runtime().label(address, {{"lumvane.session", "s1"}}));
    // The hint about copying goes once the page has found the terminal, and only then does Return
    // type into it.
    ASSERT_TRUE(waitUntil([&] { return !screen->texts().join(' ').contains("Lumvane copies what you write"); }));
    // Looked up by type, as the field in the terminal's bar need not be the one that the draft was
    // typed into.
    Widgets::descendants<TextArea>(screen->window()).first()->setFocus();
    screen->press(Qt::Key_Return);
    EXPECT_TRUE(app.waitForScreen(address, "Kept"));
}

} // namespace
} // namespace lumvane::test
