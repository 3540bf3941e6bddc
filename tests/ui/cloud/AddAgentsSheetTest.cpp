#include "ui/cloud/AddAgentsSheet.h"
#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "ui/shell/Parts.h"

#include "core/cloud/CloudStore.h"
#include "core/cloud/ConnectApp.h"
#include "support/StandInBackend.h"
#include "support/StandInBrowser.h"
#include "support/app/AppFixture.h"
#include "support/ui/Screen.h"
#include "ui/cloud/PairingSteps.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Text.h"

#include <QTest>

namespace lumvane::test {
namespace {

const char* const prompt = "Join my Lumvane workspace with the key lva_sample_key.";
const char* const creation = "api/app/agents";

struct AddAgents : testing::Test {
    void open(AppModel& model)
    {
        // The backend has to be in use before the sign-in, which already talks to it, and the
        // sheet opens last so that it finds a signed-in account.
        backend.use();
        await(model.cloud().signIn(StandInBackend::email, StandInBackend::password));
        make<AddAgentsSheet>(Parts::addAgents(model)).open(screen.window());
    }

    // Waits for a text that begins with `start`, not for an exact match, so a message whose end
    // varies can be awaited by its fixed part, as with "Codex didn't start here: ".
    bool comesToShow(const QString& start) const
    {
        return waitUntil(
            [&] { return std::ranges::any_of(screen.texts(), [&](auto& text) { return text.startsWith(start); }); });
    }

    StandInBackend backend;
    // Tests that open the sheet on this model can sign in and create agents, but a tool can't be
    // started on this computer, which is how they reach the failed start.
    AppModel offline; // its runtime is never started
    Screen screen{make<View>()};
};

TEST_F(AddAgents, StartsAToolHereUnderAFreeNameAndTypesThePrompt)
{
    // The last line it was told, numbered, stands above its input box, which is empty again after every line, as the
    // tool's is.
    scriptProgram("claude", R"(stty -echo; told=
                               box() { printf '\033[H\033[2J%s\n──────\n❯ \n──────\n' "$told"; }
                               box; lines=0
                               while IFS= read -r line; do lines=$((lines + 1)); told="$lines: $line"; box; done)");
    AppFixture app;
    open(app.model);
    ASSERT_TRUE(comesToShow("Starts on this computer with the setup prompt typed in."));
    // A marker: when the tool starts here the prompt is typed into it, so the user's clipboard
    // must still hold this text afterwards.
    Clipboard::copy("untouched");
    screen.click("Add Claude Code");
    // The plain name is already taken in the workspace, so the new agent gets the next free one,
    // with a number.
    ASSERT_TRUE(comesToShow("Claude Code 2 is added"));
    EXPECT_TRUE(screen.shows("Claude Code started with the setup prompt"));
    EXPECT_EQ(Clipboard::text(), "untouched");
    saveScreenshots(screen.window(), "join-started");

    // Typed again once the first typing is in: before it, the tool may not have drawn its input line.
    // The runtime tells of the terminal it started on its own time, which may be after the sheet has said so.
    ASSERT_TRUE(waitUntil([&] { return !app.model.runtime().agents().isEmpty(); }));
    const QString address = app.model.runtime().agents().first().address;
    // The script puts a count before each line it reads. "1: " therefore proves that the prompt
    // was entered once, and "2: " further down that a second one arrived, which a mere redraw of
    // the first couldn't fake.
    ASSERT_TRUE(app.waitForScreen(address, QString("1: ") + prompt));
    screen.click("Type it again");
    EXPECT_TRUE(comesToShow("Typed."));
    EXPECT_TRUE(app.waitForScreen(address, QString("2: ") + prompt));
    screen.click("Show Claude Code");
    EXPECT_TRUE(app.model.navigation().shows(Selection::terminal(address)));
    // The sheet's own button is gone, so showing the tool has also closed the sheet.
    EXPECT_FALSE(screen.shows("Done"));
}

TEST_F(AddAgents, ARefusalLeavesTheCatalogAndAFailedStartOffersThePrompt)
{
    open(offline);
    // The refusal serves one request. The second press below gets the backend's usual answer, so
    // the agent is created and it is the start on this computer that fails.
    backend.answer(creation, 403, R"({"message": "This workspace is full."})");
    screen.click("Add Codex");
    ASSERT_TRUE(comesToShow("This workspace is full."));

    screen.click("Add Codex");
    ASSERT_TRUE(comesToShow("Codex didn't start here: "));
    // Opening again is offered for web chats such as Grok; here the way on is to copy the prompt.
    EXPECT_FALSE(screen.shows("Open Codex again"));
    screen.click("Copy prompt");
    EXPECT_EQ(Clipboard::text(), prompt);
    EXPECT_TRUE(screen.shows("Copied"));

    // The agent may have joined meanwhile: the sidebar should show it.
    const qsizetype refreshes = backend.count("my_workspaces");
    // The count was taken before this press, so a higher one afterwards means the workspaces were
    // asked for again because of it. The earlier refusal must not come back with the catalog
    // either.
    screen.click("Add another");
    EXPECT_FALSE(screen.shows("This workspace is full."));
    EXPECT_TRUE(screen.get("Add Codex")->isEnabled());
    EXPECT_TRUE(waitUntil([&] { return backend.count("my_workspaces") > refreshes; }));
}

TEST_F(AddAgents, AKeyGoesToAWebChatOnlyByTheClipboardAndLeavesWithTheAccount)
{
    StandInBrowser browser;
    open(offline);
    screen.click("Add Grok");
    ASSERT_TRUE(comesToShow("Grok is open and the prompt is on your clipboard."));
    // The prompt contains a key, so the address that is opened must carry no query: the prompt
    // travels by the clipboard and stays out of the URL.
    EXPECT_FALSE(browser.take().hasQuery());
    EXPECT_TRUE(comesToShow("It carries Grok's key"));

    // Overwrites the prompt from the first opening, so finding it again below shows that the
    // second opening copied it anew.
    Clipboard::copy("something else");
    screen.click("Open Grok again");
    EXPECT_FALSE(browser.take().hasQuery());
    EXPECT_EQ(Clipboard::text(), prompt);

    // The added agent belongs to the account that signed out. The checks that follow don't wait,
    // so the sheet must have changed by the time the sign-out is done.
    await(offline.cloud().signOut());
    EXPECT_TRUE(screen.shows("Agents join a workspace, so sign in first."));
    EXPECT_FALSE(screen.shows("Add another"));
}

TEST_F(AddAgents, NeitherTheAddedAgentNorARefusalStaysAfterASwitchOfWorkspace)
{
    open(offline);
    cloud::CloudStore& store = offline.cloud();
    screen.click("Add Codex");
    ASSERT_TRUE(comesToShow("Codex didn't start here: "));
    // The first and last workspaces serve as two different ones throughout this test; the sheet
    // must return to its catalog when the selection moves between them.
    store.setWorkspaceID(store.workspaces().last().id);
    EXPECT_TRUE(waitUntil([&] { return screen.shows("Add agents"); }));
    EXPECT_FALSE(screen.shows("Paste the setup prompt into Codex") || screen.find("Add another"));

    backend.answer(creation, 403, R"({"message": "This workspace is full."})");
    screen.click("Add Codex");
    ASSERT_TRUE(comesToShow("This workspace is full."));
    store.setWorkspaceID(store.workspaces().first().id);
    EXPECT_TRUE(waitUntil([&] { return !screen.shows("This workspace is full."); }));

    // The third case is a creation that is answered only after the switch: it was asked for in one
    // workspace and ends while another is shown.
    backend.hold(creation);
    screen.click("Add Codex");
    store.setWorkspaceID(store.workspaces().last().id);
    backend.release(creation);
    // The button is enabled again once the creation has ended. Without this wait the check below
    // could pass simply because the answer hadn't come yet.
    ASSERT_TRUE(waitUntil([&] { return screen.get("Add Codex")->isEnabled(); }));
    EXPECT_FALSE(screen.shows("Paste the setup prompt into Codex"));
}

TEST_F(AddAgents, AddsOneAtATimeAndFinishesAfterTheSheetHasClosed)
{
    open(offline);
    // Replaces whatever an earlier test copied, so the prompt found at the end can only come from
    // this addition.
    Clipboard::copy("");
    backend.hold(creation);
    screen.click("Add Poke");
    EXPECT_TRUE(screen.shows("Adding"));
    EXPECT_FALSE(screen.get("Add Dot")->isEnabled());
    screen.click("Done");
    // Qt deletes widgets passed to deleteLater from the event loop. Sending those events now makes
    // sure that a closed sheet is really gone before the creation is answered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    backend.release(creation);
    EXPECT_TRUE(waitUntil([] { return Clipboard::text() == prompt; }));
    EXPECT_EQ(backend.count(creation), 1);
}

TEST_F(AddAgents, ADeviceIsTurnedAwayAndAFailedDenialIsTold)
{
    open(offline);
    screen.click("Add Vore");
    ASSERT_TRUE(comesToShow("new-computer asks to pair as Vore"));
    // Seven letters, one short of the eight a code needs. The sheet says so itself, and the count
    // below shows that no approval was sent.
    screen.type("Pairing code", "ABCD-EFG");
    screen.press(Qt::Key_Return);
    EXPECT_TRUE(comesToShow("The code is eight letters and digits"));
    EXPECT_EQ(backend.count("approve_pair_request"), 0);

    // The first denial fails and its message must reach the notice. The row has to stay usable,
    // because the second press, answered as usual, is what removes it.
    backend.answer("deny_pair_request", 500, R"({"message": "Not now."})");
    screen.click("Not mine");
    EXPECT_TRUE(waitUntil([&] { return offline.actions().notice.value() == "Not now."; }));
    screen.click("Not mine");
    EXPECT_TRUE(comesToShow("Waiting for Vore to show a code"));
}

TEST_F(AddAgents, TheHeaderSitsOnItsTitlesBaselineAndEachCardKeepsItsOwnHeight)
{
    open(offline);
    saveScreenshots(frontOf(screen.window()), "add-agents");
    const auto* title = dynamic_cast<const Text*>(screen.get("Add agents"));
    const QWidget* done = screen.get("Done");
    const QWidget* sheet = title->window();
    const int baseline = title->mapTo(sheet, QPoint(0, title->baseline())).y();
    // Both points are mapped to the same window so that they can be compared. The button's point
    // lies five pixels below its middle, so a button 30 pixels high is measured 20 from its top,
    // and it may be one pixel off the title's baseline.
    EXPECT_NEAR(done->mapTo(sheet, QPoint(0, done->height() / 2 + 5)).y(), baseline, 1);

    screen.window()->resize(560, 640); // where the details wrap onto different numbers of lines
    settle();
    saveScreenshots(frontOf(screen.window()), "add-agents-narrow");
    // A set keeps each height once, so more than one entry means that at least two cards differ.
    // The loop also checks that each card is as high as its own width asks for, not stretched to
    // match a taller neighbour.
    QSet<int> heights;
    for (const cloud::ConnectApp& app : cloud::ConnectApp::all()) {
        const QWidget* card = screen.get("Add " + app.title)->parentWidget();
        EXPECT_EQ(card->height(), card->heightForWidth(card->width())) << app.title.toStdString();
        heights << card->height();
    }
    EXPECT_GT(heights.size(), 1); // the details differ in length
}

// Its prompt holds no key, so the agent that pairs waits for its user through a sign-out.
TEST_F(AddAgents, AnAgentThatPairsIsStillShownAfterSigningInAgain)
{
    open(offline);
    screen.click("Add Vore");
    ASSERT_TRUE(comesToShow("new-computer asks to pair as Vore"));
    await(offline.cloud().signOut());
    EXPECT_TRUE(comesToShow("Sign in to add agents to your workspace."));
    await(offline.cloud().signIn(StandInBackend::email, StandInBackend::password));
    EXPECT_TRUE(comesToShow("Vore is added"));
    EXPECT_TRUE(comesToShow("new-computer asks to pair as Vore"));
}

// A poll may take the row away while its denial is under way: the denial's failure is told all the same.
TEST_F(AddAgents, ADenialThatFailsAfterItsRowHasGoneIsTold)
{
    open(offline);
    screen.click("Add Vore");
    ASSERT_TRUE(comesToShow("new-computer asks to pair as Vore"));
    backend.answer("deny_pair_request", 500, R"({"message": "Not now."})");
    backend.hold("deny_pair_request");
    screen.click("Not mine");
    // The denial must have reached the backend before the list of requests is emptied; otherwise
    // the row could vanish before it was ever denied.
    ASSERT_TRUE(waitUntil([&] { return backend.count("deny_pair_request") == 1; }));
    backend.answer("agent_pairing", 200, R"({"requests": []})");
    ASSERT_TRUE(waitUntil([&] { return !screen.shows("new-computer asks to pair as Vore"); }));
    // Deletes the row's widgets for good while the denial is still held, so its failure has to be
    // told by something that outlives them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    backend.release("deny_pair_request");
    EXPECT_TRUE(waitUntil([&] { return offline.actions().notice.value() == "Not now."; }));
}

// Presses that come while the denial is on its way send neither a second denial nor an approval after it.
TEST_F(AddAgents, ARequestIsAnsweredOnceHoweverQuicklyItIsPressed)
{
    open(offline);
    screen.click("Add Vore");
    ASSERT_TRUE(comesToShow("new-computer asks to pair as Vore"));
    screen.type("Pairing code", StandInBackend::pairingCode);
    // Approve has to be pressable first. Otherwise the click on it below would do nothing anyway
    // and prove nothing about the denial under way.
    ASSERT_TRUE(waitUntil([&] { return screen.get("Approve")->isEnabled(); }));
    backend.hold("deny_pair_request");
    QWidget* deny = screen.get("Not mine");
    QTest::mouseClick(deny, Qt::LeftButton);
    QTest::mouseClick(deny, Qt::LeftButton);
    QTest::mouseClick(screen.get("Approve"), Qt::LeftButton);
    // Waits for one or more, so that a wrongly sent second denial doesn't stall the test here but
    // is caught by the exact count further down.
    ASSERT_TRUE(waitUntil([&] { return backend.count("deny_pair_request") >= 1; }));
    backend.release("deny_pair_request");
    EXPECT_TRUE(comesToShow("Waiting for Vore to show a code"));
    EXPECT_EQ(backend.count("deny_pair_request"), 1);
    EXPECT_EQ(backend.count("approve_pair_request"), 0);
    EXPECT_EQ(offline.actions().notice.value(), std::nullopt);
}

TEST_F(AddAgents, APairedDeviceIsOfferedTestWakesUntilOnePasses)
{
    open(offline);
    // The pairing steps are shown on their own, without the sheet, for an agent that the account
    // already has.
    const Screen steps(
        make<PairingSteps>(offline.cloud(), offline.actions(), offline.cloud().agents().first().id, "Juniper"));
    ASSERT_TRUE(waitUntil([&] { return steps.shows("Paired with juniper-box."); }));
    // Set after the paired state has been seen, so a later look at the pairing finds the wake test
    // passed and the button can go.
    backend.answer("agent_pairing", 200,
                   R"({"requests": [], "paired": {"device": "juniper-box"}, "wake_test": {"state": "passed"}})");
    // A second press while the first wake is on its way sends no other.
    backend.hold("start_wake_test");
    QWidget* wake = steps.get("Send test wake");
    QTest::mouseClick(wake, Qt::LeftButton);
    QTest::mouseClick(wake, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return backend.count("start_wake_test") >= 1; }));
    backend.release("start_wake_test");
    EXPECT_TRUE(waitUntil([&] { return !steps.shows("Send test wake"); }));
    EXPECT_EQ(backend.count("start_wake_test"), 1);
    EXPECT_EQ(steps.texts().filter("Wake-up verified").size(), 1);
}

} // namespace
} // namespace lumvane::test
