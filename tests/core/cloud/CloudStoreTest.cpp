/*
 * Drives CloudStore through SupabaseClient against a test backend and compares what the store then
 * shows with the requests that arrived. SignedInStore signs in, which already runs a first pass
 * over the workspace, so request counts in the tests start from that pass. The tests queue
 * replies, edit the backend's world, or hold a reply to make two operations overlap; what is held
 * must be released before the task that needs it is awaited. Time is the fixture's own: the
 * store's waits move it forward, so deadlines pass without real waiting.
 */
#include "core/cloud/CloudStore.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/LumvaneHome.h"
#include "base/Settings.h"
#include "base/Watch.h"
#include "core/cloud/AgentDiagnosis.h"
#include "core/cloud/ChatMessage.h"
#include "core/cloud/ComputerTools.h"
#include "core/cloud/CreatedAgent.h"
#include "core/cloud/LiveAgents.h"
#include "core/cloud/Pairing.h"
#include "core/cloud/SessionDetail.h"
#include "core/cloud/SupabaseClient.h"
#include "core/cloud/TranscriptPage.h"
#include "core/cloud/WebAuth.h"
#include "support/StandInBackend.h"
#include "support/StandInBrowser.h"
#include "support/Test.h"

#include <nlohmann/json.hpp>

namespace lumvane::test {
namespace {

using namespace cloud;
using testing::ElementsAre;

// These IDs contain letters, so their upper and lower case forms differ and a comparison in the
// wrong case fails.
const Uuid personal = *Uuid::parse("a0000000-0000-4000-8000-00000000000a");
const Uuid team = *Uuid::parse("a0000000-0000-4000-8000-00000000000b");

struct SignedInStore : testing::Test {
    // The order of the members matters: the store holds on to the client and reads the clock
    // through this object, so both must be built before it and outlive it.
    StandInBackend backend;
    QDateTime now = Dates::now();
    SupabaseClient client;
    CloudStore store{client, [this] { return now; },
                     [this](Duration time, CancelToken token) {
                         // Moves the clock by the time asked for and then gives way for no time at
                         // all. A loop that polls until a deadline thus ends after the usual
                         // number of rounds, and the token can still cancel it.
                         now = now.addMSecs(time.count());
                         return delay(0ms, token);
                     }};

    SignedInStore()
    {
        // The backend must be in use before the sign-in, whose requests it answers.
        backend.use();
        await(store.signIn(StandInBackend::email, StandInBackend::password));
    }

    static QStringList names(const QList<CloudAgent>& agents) { return Lists::mapped(agents, &CloudAgent::name); }
    // Returns a copy, so a test must ask again after a change to see it. An unknown name fails at
    // value().
    CloudAgent agent(const char* name) const { return Lists::find(store.agents(), &CloudAgent::name, name).value(); }
    Uuid studio() const { return store.computers().at(0).id; }
    // Needs at least one request to the operation, since last() must not be called on an empty
    // list.
    QJsonObject sent(const char* operation) const { return backend.requests(operation).last().body; }

    // Starts a pass and returns once its reply to `operation` is being held.
    Task<> heldPass(const char* operation)
    {
        // Counted before the pass starts, so that requests of earlier passes don't end the wait
        // below.
        const auto before = backend.count(operation);
        // The hold must be in place before the pass starts, or its reply could slip through. The
        // caller releases it and then awaits the pass.
        backend.hold(operation);
        auto pass = store.refresh();
        EXPECT_TRUE(waitUntil([&] { return backend.count(operation) > before; }));
        return pass;
    }
};

TEST_F(SignedInStore, LoadsThePersonalWorkspace)
{
    EXPECT_EQ(store.error(), std::nullopt);
    EXPECT_FALSE(store.signingIn());
    // The choice is remembered in upper case, the form in which the operations take it too.
    EXPECT_EQ(settings().workspace(), personal.upper());
    EXPECT_EQ(sent("my_agents").value("p_workspace"), personal.upper());
    // The store splits its agents into two lists, and each keeps its order.
    EXPECT_THAT(names(store.cloudAgents()), ElementsAre("Juniper", "Marlow", "Dot"));
    EXPECT_THAT(names(store.otherAgents()), ElementsAre("Claude Code", "Codex"));
    EXPECT_EQ(store.needsYouCount(), 1);
    EXPECT_EQ(store.computers().at(0).stateLine(), "1 running");
    EXPECT_EQ(store.goals().size(), 2);
    EXPECT_EQ(store.boards().value(store.goals().at(0).id).size(), 3);
    EXPECT_EQ(store.org()->lanes().size(), 3);
}

TEST_F(SignedInStore, EachPassReadsWhichComputerThisOneIsLinkedTo)
{
    EXPECT_EQ(store.linkedMachineID(), std::nullopt);
    // The file holds the ID in upper case, yet the store gives it in lower case, so the two
    // spellings must be the same computer.
    Files::write(LumvaneHome::path("config.json"), R"({"machine": {"id": ")" + studio().upper().toUtf8() + "\"}}");
    await(store.refresh());
    EXPECT_EQ(store.linkedMachineID(), studio().lower());
    // A file cut short counts as no link; the ID read before must not stay.
    Files::write(LumvaneHome::path("config.json"), "{");
    await(store.refresh());
    EXPECT_EQ(store.linkedMachineID(), std::nullopt);
}

TEST_F(SignedInStore, ARememberedWorkspaceHoldsWhileItExists)
{
    // The choice is set before the second store is built, since that one reads it when it starts.
    settings().workspace.setValue(team.upper());
    CloudStore next(client);
    // No refresh is asked for: a store that finds a session loads by itself.
    ASSERT_TRUE(waitUntil([&] { return !next.agents().isEmpty(); }));
    EXPECT_THAT(names(next.agents()), ElementsAre("Pilot"));
    EXPECT_EQ(next.needsYouCount(), 0);
    // The team's workspace is the one shown, yet the target for adding stays the personal one.
    EXPECT_EQ(next.addTarget()->id, personal);

    // One empty list is for the pass itself and one for the request that follows when the
    // workspace is left.
    backend.answer("my_workspaces", 200, "[]");
    backend.answer("my_workspaces", 200, "[]");
    const auto asked = backend.count("my_workspaces");
    // Kept to show below that without a workspace no agents are asked for.
    const auto agentCalls = backend.count("my_agents");
    await(next.refresh());
    EXPECT_FALSE(settings().workspace());
    EXPECT_TRUE(next.agents().isEmpty());
    // Leaving the workspace asks once more for the list, after the pass that found it gone.
    EXPECT_TRUE(waitUntil([&] { return backend.count("my_workspaces") == asked + 2; }));
    // Gives a third request the chance to show up before the count is read again.
    settle();
    EXPECT_EQ(backend.count("my_workspaces"), asked + 2);
    EXPECT_EQ(backend.count("my_agents"), agentCalls);
    // Without a workspace these calls fail with a sentence for the user.
    EXPECT_EQ(failureOf(next.createAgent("A", "codex")), "Choose a workspace first.");
    EXPECT_EQ(failureOf(next.post("hello")), "Choose a workspace first.");
}

TEST_F(SignedInStore, AnUnchangedPollNotifiesNobody)
{
    QObject owner;
    int runs = 0;
    // The function runs once at the start and again when something that it read has changed, so it
    // has to read each value that a pass may set. The values themselves don't matter.
    watch(&owner, [&] {
        ++runs;
        std::ignore =
            std::tuple(store.session(), store.signedIn(), store.error(), store.workspace(), store.agents(),
                       store.computers(), store.linkedMachineID(), store.goals(), store.boards(), store.org());
    });
    // More than a minute later the boards are due again, so this pass sets them too and still must
    // not notify.
    now = now.addSecs(61);
    await(store.refresh());
    settle();
    // The one run is that of the start.
    EXPECT_EQ(runs, 1);

    await(store.setPaused(agent("Codex"), true));
    settle();
    EXPECT_TRUE(agent("Codex").paused());
    // The change to one agent arrives as a single run, not as one for each value read above.
    EXPECT_EQ(runs, 2);
}

TEST_F(SignedInStore, APassAsksForEverythingAtOnceAndRunsAlone)
{
    const QStringList calls{"my_agents", "my_machines", "my_goals", "org_chart"};
    // With the replies held, a store that sent the calls one after another would stop at the
    // first.
    for (const QString& call : calls)
        backend.hold(call);
    auto pass = store.refresh();
    // The sign-in made the first of each, so a count of two means that this pass has sent its own.
    EXPECT_TRUE(waitUntil(
        [&] { return std::ranges::all_of(calls, [&](const QString& call) { return backend.count(call) == 2; }); }));
    // Returns while the first pass is still held, without a request of its own: the workspaces
    // stay at two requests.
    await(store.refresh());
    EXPECT_EQ(backend.count("my_workspaces"), 2);
    for (const QString& call : calls)
        backend.release(call);
    await(std::move(pass));
}

TEST_F(SignedInStore, SwitchingDuringASlowPassNeverShowsTheOldWorkspace)
{
    // One reply is held among the lists and one after them, where the pass reads the boards, so
    // the switch comes at two different stages.
    for (const char* slow : {"my_agents", "goal_board"}) {
        // The first round ends in the team's workspace, so the second has to go back and wait
        // until the boards are there.
        store.setWorkspaceID(personal);
        ASSERT_TRUE(waitUntil([&] { return !store.boards().isEmpty(); }));
        // Makes the boards due. Otherwise the pass would not ask for goal_board and the wait for
        // its request would run out.
        now = now.addSecs(61);
        auto pass = heldPass(slow);
        // Taken while the pass is held, so that a request made for the switch would show in the
        // count.
        const auto asked = backend.count("my_workspaces");
        store.setWorkspaceID(team);

        QObject owner;
        // Checks at each change and not just at the end, so old agents that appear for a moment
        // fail the test as well.
        watch(&owner, [&] {
            EXPECT_FALSE(names(store.agents()).contains("Juniper")) << slow;
            EXPECT_TRUE(store.boards().isEmpty()) << slow;
        });
        settle();
        backend.release(slow);
        await(std::move(pass));
        settle();
        // The pass under way kept the refresh that the choice asked for from running; the next poll fills the lists.
        EXPECT_EQ(backend.count("my_workspaces"), asked) << slow;
        // The late reply belongs to the workspace that was left and is dropped, without an error.
        EXPECT_TRUE(store.agents().isEmpty()) << slow;
        EXPECT_EQ(store.error(), std::nullopt) << slow;
        await(store.refresh());
        EXPECT_THAT(names(store.agents()), ElementsAre("Pilot")) << slow;
    }
}

TEST_F(SignedInStore, APassUnderWayDoesNotUndoASignOut)
{
    // The pass stands at its first request, so its reply comes back after the sign-out is
    // complete.
    auto pass = heldPass("my_workspaces");
    backend.hold("auth/v1/logout");
    auto signingOut = store.signOut();
    ASSERT_TRUE(waitUntil([&] { return backend.count("auth/v1/logout") == 1; }));
    EXPECT_TRUE(store.signedIn() && !store.agents().isEmpty()); // until the backend has been told
    backend.release("auth/v1/logout");
    await(std::move(signingOut));
    // A pass that didn't notice the sign-out would now fill the lists again.
    backend.release("my_workspaces");
    await(std::move(pass));
    EXPECT_FALSE(store.signedIn());
    EXPECT_TRUE(store.workspaces().isEmpty() && store.agents().isEmpty());
    EXPECT_EQ(store.error(), std::nullopt);
    // The chosen workspace outlives the sign-out, unlike the lists.
    EXPECT_EQ(store.workspaceID(), personal);
    EXPECT_EQ(failureOf(store.nextPrompt("claude", {})), "Sign in first.");
}

TEST_F(SignedInStore, ABadReplyGivesASentenceAndKeepsTheLastGoodState)
{
    // Copies the values, so that the good state can be compared after each failed pass.
    const auto state = [&] {
        return std::tuple(store.workspaces(), store.agents(), store.computers(), store.goals(), store.org());
    };
    const auto good = state();
    // A failed pass stops its other requests, but one that was sent may still reach the backend afterwards and would
    // take the next pass's answer.
    const auto allArrived = [&] {
        // The four counts form a set, which shrinks to one element as soon as they are equal, that
        // is, when no call lags behind the others.
        return QSet{backend.count("my_agents"), backend.count("my_machines"), backend.count("my_goals"),
                    backend.count("org_chart")}
                   .size()
            == 1;
    };
    // The pass needs these four calls: a bad reply to one must give its sentence and leave what
    // was loaded before.
    for (const char* call : {"my_workspaces", "my_agents", "my_machines", "my_goals"}) {
        // The decoder's own sentence, which says what it found.
        const std::pair<const char*, const char*> replies[] = {
            {R"([{"id": "a00)", "The data is not JSON."},
            {R"([{"id": 7}])", R"(The field "[0].id" is not a UUID.)"},
            {"{}", "The data is not a list."},
            {"null", "The data is missing."},
            {"", "The data is missing."},
        };
        for (const auto& [body, sentence] : replies) {
            // The queued answer goes to the next request of that call, and later ones get the
            // usual reply again.
            backend.answer(call, 200, body);
            await(store.refresh());
            EXPECT_EQ(store.error(), sentence) << call << ' ' << body;
            EXPECT_TRUE(state() == good) << call << ' ' << body;
            // Needed before the next answer is queued, or a request that arrives late would use it
            // up.
            ASSERT_TRUE(waitUntil(allArrived));
        }
    }

    // The chart is treated differently: a bad one leaves the last good chart in place and shows no
    // error.
    for (const char* chart : {"null", "[7"}) {
        backend.answer("org_chart", 200, chart);
        await(store.refresh());
        EXPECT_EQ(store.error(), std::nullopt);
        EXPECT_TRUE(state() == good);
    }
}

// Calls left running would each keep one of the few connections to the backend, until a pass can ask for nothing.
TEST_F(SignedInStore, AFailedCallStopsTheOthersOfItsPass)
{
    // Both stay held through the three passes, so calls that weren't stopped would pile up to six
    // open requests.
    backend.hold("my_goals");
    backend.hold("org_chart");
    for (int pass = 0; pass < 3; ++pass) {
        // The agents' call fails while the other two still wait, and the backend's message becomes
        // the error.
        backend.answer("my_agents", 500, R"({"message": "Down for a moment"})");
        await(store.refresh());
        EXPECT_EQ(store.error(), "Down for a moment");
    }
    const auto asked = backend.count("my_workspaces");
    auto next = store.refresh();
    // The request for the workspaces gets through, which shows that a connection is free.
    EXPECT_TRUE(waitUntil([&] { return backend.count("my_workspaces") > asked; }));
    // This pass needs both replies itself, so they must be released before it is awaited.
    backend.release("my_goals");
    backend.release("org_chart");
    await(std::move(next));
    EXPECT_EQ(store.error(), std::nullopt);
}

TEST_F(SignedInStore, APassLetGoBySigningOutGivesBackItsCalls)
{
    backend.hold("my_goals");
    backend.hold("org_chart");
    // The sign-in has already asked for both, so the wait below compares with these counts.
    const auto goals = backend.count("my_goals");
    const auto charts = backend.count("org_chart");
    auto pass = heldPass("my_agents");
    // Both held calls must be on their way before the sign-out, or there would be nothing to give
    // back.
    ASSERT_TRUE(waitUntil([&] { return backend.count("my_goals") > goals && backend.count("org_chart") > charts; }));
    await(store.signOut());
    backend.release("my_agents");
    await(std::move(pass));
    EXPECT_EQ(store.error(), std::nullopt);

    // Five requests at once, while the calls of the pass would still be held if they ran on.
    backend.hold("api/bugs");
    std::vector<Task<QJsonObject>> reports;
    // The user is signed out by now, so the reports are sent with the access that needs no
    // session.
    for (int report = 0; report < 5; ++report)
        reports.push_back(client.site<QJsonObject>("api/bugs", {}, SupabaseClient::Access::anyone));
    // The reports are held as well, so all five can only be counted if they are open at the same
    // time.
    EXPECT_TRUE(waitUntil([&] { return backend.count("api/bugs") == 5; }));
    backend.release("api/bugs");
    for (auto& report : reports)
        await(std::move(report));
    // Released at the end, since an earlier release would free the connections anyway and prove
    // nothing.
    backend.release("my_goals");
    backend.release("org_chart");
}

TEST_F(SignedInStore, AnEndedSessionSignsOutAndSaysWhy)
{
    ASSERT_EQ(store.needsYouCount(), 1);
    // Both steps are needed: the expired access token makes the client ask for a new one, and the
    // revoked refresh token has that refused.
    backend.expireAccessTokens();
    backend.revokeRefreshTokens();
    await(store.refresh());
    EXPECT_FALSE(store.signedIn());
    EXPECT_EQ(store.error(), "Your session ended. Sign in again.");
    // A session that ends by itself leaves the agents on show, while signOut() clears them.
    EXPECT_FALSE(store.agents().isEmpty());
    EXPECT_EQ(store.needsYouCount(), 1);
}

TEST_F(SignedInStore, FetchesSixteenBoardsOnceAMinute)
{
    // The workspace has two goals, so there are 22 afterwards, more than one pass fetches boards
    // for.
    backend.edit([](nlohmann::json& world) {
        for (int count = 0; count < 20; ++count) {
            world["workspaces"][0]["goals"].push_back({{"id", Uuid::random().lower().toStdString()},
                                                       {"title", "More"},
                                                       {"status", "active"},
                                                       {"tasks", nlohmann::json::array()}});
        }
    });
    // Exactly a minute is not yet enough: the two requests counted are those of the sign-in.
    now = now.addSecs(60);
    await(store.refresh());
    EXPECT_EQ(backend.count("goal_board"), 2);

    now = now.addSecs(1);
    // Of the 16 boards asked for, the first request fails, which leaves 15. A missing board is no
    // error of the pass.
    backend.answer("goal_board", 500, "");
    await(store.refresh());
    EXPECT_EQ(store.boards().size(), 15);
    EXPECT_EQ(store.error(), std::nullopt);
}

TEST_F(SignedInStore, OfOverlappingBrowserSignInsOnlyTheLastFailureShows)
{
    await(store.signOut());
    StandInBrowser browser;
    // Starts a sign-in through the browser, which stays open because nothing follows the page yet.
    auto waiting = store.signIn();
    await(store.signIn(StandInBackend::email, StandInBackend::password));
    EXPECT_FALSE(store.signingIn()); // a password sign-in ends with its own end
    // The browser sign-in is still waiting and has to be ended before it can be awaited.
    store.cancelSignIn();
    await(std::move(waiting));
    await(store.signOut());

    auto first = store.signIn();
    auto second = store.signIn();
    // The second sign-in ends the first, which therefore returns without a reply from the browser
    // and without an error.
    await(std::move(first));
    // The end of the first must not clear the mark that the second one set.
    EXPECT_TRUE(store.signingIn());
    store.cancelSignIn();
    await(std::move(second));
    EXPECT_FALSE(store.signingIn());
    EXPECT_EQ(store.error(), std::nullopt);

    auto refused = store.signIn();
    // A callback without a code counts as a refusal. It has a sentence of its own, while
    // cancelSignIn() leaves none.
    WebAuth::handle(QUrl("lumvane://auth-callback"));
    await(std::move(refused));
    EXPECT_EQ(store.error(), "Sign-in was cancelled.");

    // Drops the pages of the earlier sign-ins, so that the list holds just the one opened next.
    browser.opened.clear();
    auto accepted = store.signIn();
    WebAuth::handle(browser.follow());
    await(std::move(accepted));
    // A sign-in that succeeds also clears the sentence left by the refused one.
    EXPECT_EQ(store.error(), std::nullopt);
    EXPECT_FALSE(store.agents().isEmpty());
}

TEST_F(SignedInStore, CreatesAndPairsAnAgent)
{
    const CreatedAgent created = await(store.createAgent("New", "hermes"));
    EXPECT_TRUE(created.pairs());
    // This address takes the ID in lower case, unlike the operations, which take it in upper case.
    EXPECT_EQ(sent("api/app/agents").value("workspace_id"), personal.lower());
    // The agent exists but isn't paired yet, so its diagnosis can't be good.
    EXPECT_FALSE(await(store.diagnose(agent("New"))).ok);

    const Uuid request = await(store.pairing(created.agentId)).requests.at(0).id;
    // Gives the sentence to show, or nothing when the request was approved.
    const auto approve = [&](const char* code) { return await(store.approvePairing(request, code)); };
    // Seven characters are refused without using up a try: the wrong code after it still leaves
    // two.
    EXPECT_EQ(approve("ABCD-EFG"), "The code is eight letters and digits, like ABCD-EFGH.");
    // A space is accepted as the divider, and a letter outside ASCII doesn't stop the code from
    // being tried.
    EXPECT_EQ(approve("ÄBCD 1234"), "That code doesn't match. 2 tries left.");
    EXPECT_EQ(approve("ABCD1234"), "That code doesn't match. 1 try left.");
    // The answers are used in the order in which they are queued: the refusal first, then the
    // empty list, then the backend's own reply.
    backend.answer("approve_pair_request", 403, "{}");
    backend.answer("approve_pair_request", 200, "[]");
    EXPECT_EQ(approve("abcd-efgh"), "Only the agent's owner can approve this.");
    EXPECT_EQ(approve("abcd-efgh"), "Couldn't approve. Please try again.");
    EXPECT_EQ(approve("abcd-efgh"), std::nullopt);
    // The dash is taken out, but the letters go out as they were typed.
    EXPECT_EQ(sent("approve_pair_request").value("p_code"), "abcdefgh");

    await(store.sendTestWake(agent("New")));
    EXPECT_EQ(sent("start_wake_test").value("p_agent"), created.agentId.upper());
    const Pairing pairing = await(store.pairing(created.agentId));
    EXPECT_TRUE(pairing.approved);
    // The wake test was only just asked for, so its state is still the first one.
    EXPECT_EQ(Pairing::wakeTestText(pairing.wakeTest.value().state), "Test wake goes out in about a minute.");

    await(store.denyPairing(await(store.pairing(agent("Dot").id)).requests.at(0).id));
    EXPECT_TRUE(await(store.pairing(agent("Dot").id)).requests.isEmpty());
}

TEST_F(SignedInStore, ChatsWithTheWorkspaceAndWithOneAgent)
{
    await(store.post("To all"));
    // The spaces around the text must survive, which is why two of them follow the tag in the
    // expected message.
    await(store.message(agent("Claude Code"), " keep the first "));
    backend.edit([](nlohmann::json& world) {
        auto& chat = world["workspaces"][0]["chat"];
        // Turns the order of the messages around, so the thread comes out right only if the store
        // sorts it itself.
        std::reverse(chat.begin(), chat.end());
    });
    const auto thread = await(store.conversation(agent("Claude Code")));
    // The thread holds the message to the agent, but not the one sent to the whole workspace.
    ASSERT_EQ(thread.size(), 2);
    EXPECT_EQ(thread.last().body, "@claude-code  keep the first ");
    EXPECT_EQ(await(store.viewer()), thread.last().senderId);
    EXPECT_EQ(store.mySpriteSeed(), "ada");
    EXPECT_EQ(await(store.chat()).size(), 8);
    EXPECT_EQ(failureOf(store.message(agent("Dot"), "hi")),
              "Dot can't be tagged in this workspace's chat. Add it to the chat on 127.0.0.1 first.");

    EXPECT_EQ(await(store.nextPrompt("claude", {{"agent", "Done."}})), "Run the tests and fix what fails.");
    // A suggestion has to fit on one line; one with a line break is dropped and not shortened.
    backend.answer("api/app/next-prompt", 200, R"({"prompt": "two\nlines"})");
    EXPECT_EQ(await(store.nextPrompt("claude", {})), std::nullopt);
}

TEST_F(SignedInStore, RunsASessionOnAComputer)
{
    const Uuid started =
        await(store.requestSession(studio(), store.goals().at(0).id, {}, "codex", "  " + QString(2500, u'n'), false));
    // The task that was left out is sent as null, while a session that isn't supervised leaves its
    // field out altogether.
    EXPECT_TRUE(sent("request_machine_session").value("p_task").isNull());
    EXPECT_FALSE(sent("request_machine_session").contains("p_supervised"));
    // The note had two spaces and 2,500 letters: the spaces go first, then the text is cut to
    // 2,000. Cut first, it would keep 1,998 letters.
    EXPECT_EQ(await(store.sessionDetail(started)).note, QString(2000, u'n'));
    EXPECT_EQ(store.computers().at(0).queued(), 1);
    await(store.cancelSession(started));
    EXPECT_EQ(store.computers().at(0).queued(), 0);
    // A retry is a new session with an ID of its own.
    EXPECT_NE(await(store.retrySession(started, "redo", "")), started);

    const Uuid running =
        Lists::find(store.computers().at(0).sessions, &SessionRow::status, Word(SessionRow::Status::running))->id;
    EXPECT_EQ(await(store.answerToolCall(await(store.sessionDetail(running)).toolCalls->at(0).id, true)), "allowed");
    // Fills the transcript up to 250 events, so that it needs a second page.
    backend.edit([](nlohmann::json& world) {
        for (int seq = 5; seq <= 250; ++seq)
            world["sessions"][2]["events"].push_back({{"seq", seq}, {"role", "assistant"}});
    });
    const TranscriptPage first = await(store.transcript(running, {}));
    // The first page says where the next one starts, and the page that reaches the end gives no
    // such place.
    const TranscriptPage rest = await(store.transcript(running, first.nextAfter));
    EXPECT_EQ(first.events.size(), 200);
    EXPECT_EQ(rest.events.size(), 50);
    EXPECT_FALSE(rest.nextAfter);
}

TEST_F(SignedInStore, LooksAfterAComputersToolsAndAgents)
{
    EXPECT_TRUE(await(store.computerTools(studio())).tools.at(0).outdated());
    // The first poll finds the request unfinished, so the answer takes two.
    EXPECT_EQ(backend.count("my_computer_agent_request"), 2);
    EXPECT_EQ(await(store.updateTool(studio(), "claude")).version, "2.1.12");
    EXPECT_EQ(await(store.setToolModel(studio(), "opencode", "local/tiny")).model, "local/tiny");
    EXPECT_EQ(await(store.toolModels(studio(), "opencode")).free().size(), 1);

    EXPECT_TRUE(await(store.liveAsk(studio(), "list")).agents->at(0).waitingOnYou());
    // Sending keys has nothing to give back, so the result equals an empty one.
    EXPECT_EQ(await(store.liveAsk(studio(), "keys", {{"agent", "t1"}, {"keys", QJsonArray{"1"}}})), LiveResult());
    // The text read from the terminal shows that the key arrived.
    EXPECT_TRUE(await(store.liveAsk(studio(), "read", {{"agent", "t1"}})).text->endsWith("> 1\n"));
}

TEST_F(SignedInStore, SaysWhyAComputerGaveNoAnswer)
{
    const auto toolsGiven = [&](const QByteArray& fields) {
        // The reply names a request that the backend doesn't have. One that has ended is judged by
        // its fields alone, while "queued" makes the store poll for it and get "not found".
        backend.answer("my_computer_agents", 200, R"({"id": ")" + team.lower().toUtf8() + "\", " + fields + '}');
        return failureOf(store.computerTools(studio()));
    };
    // A request that is done but brings no tools counts as failed.
    EXPECT_EQ(toolsGiven(R"("status": "done")"), "The computer couldn't do that.");
    // The computer's own words are made into a sentence, with a capital and a full stop.
    EXPECT_EQ(toolsGiven(R"("status": "expired", "error": "asleep")"), "Asleep.");
    EXPECT_EQ(toolsGiven(R"("status": "failed", "error": "please name an agent")"),
              "Update the Lumvane CLI on this computer to look after its tools from here.");
    EXPECT_EQ(toolsGiven(R"("status": "queued")"), "not found");
    // The second computer never takes the request, so the store polls until its deadline, which
    // the moved clock reaches at once.
    EXPECT_EQ(failureOf(store.computerTools(store.computers().at(1).id)), "The computer didn't answer in time.");
    // The ID is that of a workspace, so no computer of the user matches it.
    EXPECT_EQ(failureOf(store.liveAsk(team, "list")), "Only a computer's owner can drive the agents on it.");

    // A refusal to take the request is put into a sentence, its hint first; a refused poll is passed on as it is.
    const QByteArray refusal = R"({"message": "Not allowed", "hint": "ask its owner"})";
    backend.answer("my_computer_agents", 403, refusal);
    EXPECT_EQ(failureOf(store.computerTools(studio())), "Ask its owner.");
    backend.answer("my_computer_agents", 403, refusal);
    EXPECT_EQ(failureOf(store.liveAsk(studio(), "list")), "Ask its owner.");
    backend.answer("my_computer_agent_request", 403, refusal);
    EXPECT_EQ(failureOf(store.computerTools(studio())), "Not allowed");
    backend.answer("my_computer_agent_request", 403, refusal);
    EXPECT_EQ(failureOf(store.liveAsk(studio(), "list")), "Not allowed");
}

TEST_F(SignedInStore, StopsPollingAComputerAtTheDeadlineOrWhenCancelled)
{
    const CancelToken token;
    // Cancelled before the call, so the store must give up before its first poll.
    token.cancel();
    EXPECT_THROW(await(store.liveAsk(studio(), "list", {}, token)), Cancelled);
    EXPECT_EQ(backend.count("my_computer_agent_request"), 0);

    // More answers than the store can use before its deadline, so that the backend's own reply
    // never ends the polling.
    for (int count = 0; count < 100; ++count)
        backend.answer("my_computer_agent_request", 200,
                       R"({"status": "running", "id": ")" + team.lower().toUtf8() + "\"}");
    // A request that is running when time is up gets a different sentence from one that was never
    // taken.
    EXPECT_EQ(failureOf(store.liveAsk(studio(), "list")),
              "The computer is still working on that. Try again in a moment.");
    // The clock moves only by the store's own waits, so the count follows from its deadline and
    // the pauses between polls; a change to either changes the 67.
    EXPECT_EQ(backend.count("my_computer_agent_request"), 67);
}

} // namespace
} // namespace lumvane::test
