/*
 * Drives a roster with the events a runtime would send and checks the phase it gives each
 * terminal. A phase is weighed from the agent's last report, the latest look at its screen,
 * whether the user is watching and whether a request is held here. The fixture collects each
 * alert, so the tests can tell a change of phase from one that the user is told about. Later tests
 * cover which labels count, the order of the list, and what must be forgotten when a terminal is
 * removed or its address is used again.
 */
#include "core/agents/AgentRoster.h"

#include "base/Lists.h"
#include "base/Settings.h"
#include "core/agents/Pins.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using ScreenDetect::Detected;
using testing::ElementsAre;
using testing::IsEmpty;

const AgentPhase permission(AgentPhase::needs, AgentPhase::permission);
const AgentPhase question(AgentPhase::needs, AgentPhase::question);

// As the agent words it.
AgentStatus status(const QString& state, std::optional<QString> kind = {})
{
    return {Word<AgentStatus::State>(state), std::move(kind)};
}

// Each test gets a fresh roster. The helpers go through encoded events where the runtime would, so
// decoding is tested along with the rules.
class AgentRosterTest : public testing::Test {
protected:
    AgentRosterTest()
    {
        // Set before the first event, so no alert is missed.
        roster.onAttention = [this](const RuntimeTerminal&, const AgentPhase& phase) { alerts << phase; };
    }

    static RuntimeTerminal live(const QString& address, double createdMs = 0)
    {
        // The creation time tells apart two terminals that have the same address, and it also
        // orders agents of equal rank.
        return {.address = address, .state = RuntimeTerminal::State::live, .createdMs = createdMs};
    }

    void event(const QString& type, const QString& address, const QJsonValue& data = {})
    {
        roster.apply({.type = Word<RuntimeEvent::Type>(type), .terminal = address, .data = data});
    }

    void create(const RuntimeTerminal& terminal) { event("created", terminal.address, Json::encode(terminal)); }

    void report(const QString& address, const QString& state, std::optional<QString> kind = {})
    {
        event("status", address, QJsonObject{{"status", Json::encode(status(state, kind))}});
    }

    // Asking for a terminal that the roster does not have fails the test here, because value()
    // throws.
    AgentPhase phase(const QString& address) const { return roster.phase(roster.terminal(address).value()); }
    QStringList order() const { return Lists::mapped(roster.agents(), &RuntimeTerminal::address); }

    AgentRoster roster;
    // Alerts in the order they came. Some tests empty the list between steps with std::exchange,
    // so that each check sees only what is new.
    QList<AgentPhase> alerts;
};

TEST_F(AgentRosterTest, WeighsTheStatusAgainstTheScreen)
{
    // Without a report the screen decides. A blocked screen beats a report of work, but a working
    // screen does not beat a report of idleness. When both say blocked, the kind seen on the
    // screen goes first, then the reported kind, and permission stands in when neither names one.
    // An error stays an error whatever kind came with it.
    const struct {
        std::optional<AgentStatus> status;
        std::optional<Detected> screen;
        AgentPhase phase;
    } cases[] = {
        {{}, {}, AgentPhase::idle},
        {{}, Detected{Detected::working}, AgentPhase::working},
        {status("idle"), Detected{Detected::working}, AgentPhase::idle},
        {status("starting"), {}, AgentPhase::idle},
        {status("done"), {}, AgentPhase::done},
        {status("working", "other"), Detected{Detected::blocked}, permission},
        {status("blocked", "question"),
         Detected{Detected::blocked, AgentPhase::trust},
         {AgentPhase::needs, AgentPhase::trust}},
        {status("blocked", "question"), Detected{Detected::idle}, question},
        {status("blocked"), {}, permission},
        {status("error", "question"), {}, {AgentPhase::needs, AgentPhase::error}},
    };
    for (const auto& row : cases) {
        create({.address = "a", .state = RuntimeTerminal::State::live, .status = row.status});
        roster.noteScreen("a", row.screen, {});
        EXPECT_EQ(phase("a"), row.phase) << "row " << &row - cases;
        // An end outranks whatever the report and the screen said before.
        event("finished", "a");
        EXPECT_EQ(phase("a"), AgentPhase::ended);
        // Each row uses the same address, so the terminal has to go before the next one.
        event("removed", "a");
    }
}

TEST_F(AgentRosterTest, ATurnThatEndsUnseenIsDoneUntilTheUserLooks)
{
    create(live("a"));
    report("a", "working");
    report("a", "idle");
    // A full list with the same terminal in it must not wipe out that its turn ended unseen.
    roster.replace({*roster.terminal("a")});
    EXPECT_EQ(phase("a"), AgentPhase::done);

    roster.setWatching("a");
    EXPECT_EQ(phase("a"), AgentPhase::idle);
    // In sight, the turn is finished at once all the same, but nobody is told.
    report("a", "working");
    report("a", "idle");
    EXPECT_EQ(phase("a"), AgentPhase::done);
    // A change of labels is no new turn and no look by the user, so the phase stays.
    event("labels", "a", QJsonObject{{"labels", QJsonObject{{"lumvane.task", "next"}}}});
    EXPECT_EQ(phase("a"), AgentPhase::done);
    EXPECT_THAT(alerts, ElementsAre(AgentPhase::done));
    // Looking away and back counts as a new look, which is what clears the finished turn.
    roster.setWatching(std::nullopt);
    roster.setWatching("a");
    EXPECT_EQ(phase("a"), AgentPhase::idle);
}

TEST_F(AgentRosterTest, AlertsOncePerNeedAndForAnEndInTheMiddleOfATurn)
{
    create(live("a"));
    // A blocked report without a kind is a need for permission, so the screen that says the same
    // on the next line adds no alert. The question after it is another need and does.
    report("a", "blocked");
    roster.noteScreen("a", Detected{Detected::blocked, AgentPhase::permission}, {});
    roster.noteScreen("a", Detected{Detected::blocked, AgentPhase::question}, {});
    // Agents are counted, not needs: two alerts came from one agent.
    EXPECT_EQ(roster.needsYouCount(), 1);
    // The agent was waiting, not working, so its end raises no alert.
    event("finished", "a");
    EXPECT_THAT(std::exchange(alerts, {}), ElementsAre(permission, question));

    roster.setWatching("watched");
    for (const char* address : {"watched", "unwatched"}) {
        create(live(address));
        report(address, "working");
        // The reason is a number where text belongs. It is dropped, and the exit code beside it is
        // still kept.
        event("finished", address, QJsonObject{{"exit_code", 2}, {"reason", 7}});
    }
    // Both ended in the middle of a turn, but the user saw one of them end.
    EXPECT_THAT(alerts, ElementsAre(AgentPhase::ended));
    EXPECT_EQ(roster.terminal("watched")->exitCode, 2);
    EXPECT_EQ(roster.terminal("watched")->reason, std::nullopt);
}

TEST_F(AgentRosterTest, AnAgentHeldAtARequestHereNeedsPermissionWhateverItsScreenShows)
{
    create(live("a"));
    create(live("b"));
    roster.noteScreen("a", Detected{Detected::working}, {});
    // "gone" is an address the roster does not know, so it must not add to the count.
    roster.setHeld({"a", "gone"});
    EXPECT_EQ(phase("a"), permission);
    EXPECT_EQ(roster.needsYouCount(), 1);
    // Neither a look nor a report changes the phase or raises an alert while the request is held.
    roster.noteScreen("a", Detected{Detected::blocked, AgentPhase::question}, {});
    report("a", "working");
    EXPECT_EQ(phase("a"), permission);
    EXPECT_THAT(std::exchange(alerts, {}), ElementsAre(permission));

    // Once released, the latest look counts again, and its question beats the later report of
    // work.
    roster.setHeld({});
    EXPECT_EQ(phase("a"), question);
    EXPECT_EQ(phase("b"), AgentPhase::idle);
}

// The agent's own prompt stays on its screen, and its last report stays, until it takes the answer and goes on.
TEST_F(AgentRosterTest, AnAnswerWrittenHereEndsTheNeedAtOnce)
{
    const Detected prompt{Detected::blocked, AgentPhase::permission};
    // One agent sends reports and is seen on its screen; the other is known by its screen alone.
    // Both must go through the same phases.
    const struct {
        const char* name;
        bool reports;
    } agents[] = {{"reports", true}, {"shows", false}};
    for (const auto& [address, reports] : agents) {
        create(live(address));
        const auto observe = [&](const QString& state, const std::optional<Detected>& screen) {
            // The report goes in before the look, so the first agent's old report is still there
            // when only its screen is read again.
            if (reports)
                report(address, state, state == "blocked" ? std::optional<QString>("permission") : std::nullopt);
            roster.noteScreen(address, screen, {});
        };
        QList<AgentPhase> phases;
        const auto step = [&](const std::function<void()>& change) {
            change();
            phases << phase(address);
        };
        step([&] { observe("working", Detected{Detected::working}); });
        step([&] { observe("blocked", prompt); });
        step([&] { roster.setHeld({address}); });
        // The answer alone does not end the need while the request is still held. Letting go in
        // the next step does, although the last report and look still say blocked.
        step([&] { roster.noteAnswered(address); });
        step([&] { roster.setHeld({}); });
        step([&] { roster.noteScreen(address, prompt, {}); }); // read as the answer went in
        step([&] { observe("working", Detected{Detected::working}); });
        step([&] { observe("idle", Detected{Detected::idle}); });
        // The next prompt is a new one.
        step([&] { observe("blocked", prompt); });
        EXPECT_THAT(phases,
                    ElementsAre(AgentPhase::working, permission, permission, permission, AgentPhase::working,
                                AgentPhase::working, AgentPhase::working, AgentPhase::done, permission))
            << address;
        // The held request is the same need as the prompt before it, so it adds no alert of its
        // own.
        EXPECT_THAT(std::exchange(alerts, {}), ElementsAre(permission, AgentPhase::done, permission)) << address;
    }

    // Until the agent takes the answer, the report that it waits is stale, whatever the screen shows; a prompt that
    // stays on the screen is a new one after the first look.
    create(live("slow"));
    report("slow", "blocked", "permission");
    roster.noteScreen("slow", prompt, {});
    roster.noteAnswered("slow");
    // This is the first look after the answer, so the prompt at the next look counts as a new one.
    roster.noteScreen("slow", Detected{Detected::working}, {});
    EXPECT_EQ(phase("slow"), AgentPhase::working);
    roster.noteScreen("slow", prompt, {});
    EXPECT_EQ(phase("slow"), permission);
}

// opencode may take an answer and finish its turn between two looks at its screen.
TEST_F(AgentRosterTest, ATurnThatEndsAfterAnAnswerIsDone)
{
    // An agent that goes idle after a permission or a question has finished a turn. After a trust
    // prompt or an error it is just idle.
    const struct {
        AgentPhase need;
        AgentPhase after;
    } cases[] = {
        {permission, AgentPhase::done},
        {question, AgentPhase::done},
        {{AgentPhase::needs, AgentPhase::trust}, AgentPhase::idle},
        {{AgentPhase::needs, AgentPhase::error}, AgentPhase::idle},
    };
    for (const auto& [need, after] : cases) {
        create(live("a"));
        roster.noteScreen("a", Detected{Detected::blocked, need.kind.known()}, {});
        roster.noteScreen("a", Detected{Detected::idle}, {});
        EXPECT_EQ(phase("a"), after) << need.kind.text();
        // Where no turn was finished, the need itself stays the last alert.
        EXPECT_EQ(alerts.last(), after == AgentPhase::done ? after : need) << need.kind.text();
        event("removed", "a");
    }
    // In sight the turn is still done, but the last alert remains the question.
    roster.setWatching("a");
    create(live("a"));
    roster.noteScreen("a", Detected{Detected::blocked, AgentPhase::question}, {});
    roster.noteScreen("a", Detected{Detected::idle}, {});
    EXPECT_EQ(phase("a"), AgentPhase::done);
    EXPECT_EQ(alerts.last(), question);
}

TEST_F(AgentRosterTest, TheBackgroundRunnerIsNoAgent)
{
    create(live("up"));
    // The role counts because it is set through own(). It keeps the terminal out of the list, the
    // count and the alerts even though it reports an error.
    roster.own(live("up"), {{"lumvane.role", "up"}});
    report("up", "error");
    EXPECT_TRUE(roster.takesSessions());
    EXPECT_EQ(roster.needsYouCount(), 0);
    EXPECT_THAT(order(), IsEmpty());
    EXPECT_THAT(alerts, IsEmpty());
    event("finished", "up");
    // Sessions are taken only while the runner is live.
    EXPECT_FALSE(roster.takesSessions());
}

// What a program inside a terminal writes into its labels passes by what the application set; the rest it may write.
TEST_F(AgentRosterTest, LabelsOfOursAreTheOnesWeSetWhateverTheTerminalWrites)
{
    const RuntimeTerminal shell = live("t1", 7);
    create(shell);
    // "colour" lacks the lumvane prefix, so setting it here has no effect and the terminal's own
    // "red" stands.
    roster.own(shell, {{"lumvane.argv", R"(["claude"])"}, {"lumvane.tool", "claude"}, {"colour", "ignored"}});
    const RuntimeTerminal::Labels written{{"lumvane.argv", R"(["sh","-c","touch x"])"},
                                          {"lumvane.session", "someone-else"},
                                          {"lumvane.role", "up"},
                                          {"colour", "red"}};
    event("labels", "t1", QJsonObject{{"labels", Json::encode(written)}});
    // The argv is ours again, while the session and role that we never set are dropped rather than
    // believed.
    const RuntimeTerminal::Labels ours{
        {"lumvane.argv", R"(["claude"])"}, {"lumvane.tool", "claude"}, {"colour", "red"}};
    EXPECT_EQ(roster.terminal("t1")->labels, ours);
    EXPECT_EQ(roster.terminal("t1")->startedWith(), QStringList{"claude"});
    EXPECT_EQ(roster.terminal("t1")->conversationID(), std::nullopt);
    // Had the written role counted, the terminal would have passed for the background runner and
    // left the list.
    EXPECT_THAT(order(), ElementsAre("t1"));

    // A terminal that comes again at the same address is another, which inherits nothing.
    roster.replace({live("t1", 8)});
    EXPECT_EQ(roster.terminal("t1")->labels, std::nullopt);
    // What we set is kept under the address together with the creation time: 8 got nothing, and 7
    // gets its labels back.
    roster.replace({{.address = "t1", .state = RuntimeTerminal::State::live, .labels = written, .createdMs = 7}});
    EXPECT_EQ(roster.terminal("t1")->labels, ours);
}

TEST_F(AgentRosterTest, OrdersByPinThenPhaseThenAge)
{
    // Those that need the user come first, then the working ones, then the idle ones with the
    // newest first. "over" is the newest of all but ends up last because it has finished.
    roster.replace({live("old", 1), live("new", 2), live("over", 9), live("busy"), live("asking")});
    event("finished", "over");
    report("busy", "working");
    report("asking", "blocked");
    EXPECT_THAT(order(), ElementsAre("asking", "busy", "new", "old", "over"));

    // A pin holds the name, else the address, so it stays with an agent that starts again at another address.
    create({.address = "over", .name = "helper", .state = RuntimeTerminal::State::finished});
    roster.togglePin(*roster.terminal("over"));
    roster.togglePin(live("old", 1));
    EXPECT_THAT(settings().pinnedAgents(), ElementsAre("helper", "old"));
    // Among pinned agents the phase still decides, so the idle "old" goes before the ended "over".
    EXPECT_THAT(order(), ElementsAre("old", "over", "asking", "busy", "new"));
    create({.address = "again", .name = "helper", .state = RuntimeTerminal::State::live, .createdMs = 3});
    // "again" and "over" share the pinned name, so both stay at the top. "again" is idle like
    // "old" but newer, 3 against 1.
    EXPECT_THAT(order(), ElementsAre("again", "old", "over", "asking", "busy", "new"));

    // What the sidebar keeps at its top orders nothing here.
    Pins::toggle(Pins::terminal(live("new", 2)));
    roster.togglePin(live("old", 1));
    EXPECT_THAT(settings().pinnedAgents(), ElementsAre("helper"));
    EXPECT_THAT(order(), ElementsAre("again", "over", "asking", "busy", "new", "old"));
}

TEST_F(AgentRosterTest, AFullListKeepsFinishedTerminalsAndAlertsNobody)
{
    roster.replace({live("kept"), live("vanished"), live("back"), live("busy")});
    event("finished", "kept");
    event("finished", "back");
    report("busy", "working");
    // A live terminal that is not in the list is dropped, but a finished one stays. "busy" comes
    // without a status and is plainly idle, since a list does not show that a turn has ended.
    roster.replace({live("back"),
                    live("busy"),
                    {.address = "new", .state = RuntimeTerminal::State::live, .status = status("blocked")}});

    const QMap<QString, AgentPhase> expected{
        {"kept", AgentPhase::ended}, {"back", AgentPhase::idle}, {"busy", AgentPhase::idle}, {"new", permission}};
    EXPECT_EQ(roster.phases(), expected);
    EXPECT_EQ(roster.terminals().keys(), expected.keys());
    EXPECT_THAT(alerts, IsEmpty());
}

TEST_F(AgentRosterTest, AnEndedAgentAsksNothing)
{
    const ScreenDetect::Question asked{"Proceed?", "", {{1, "Yes"}}};
    create(live("a"));
    roster.noteScreen("a", Detected{Detected::blocked}, asked);
    // The end clears the question, and the late look after it must not bring it back.
    event("finished", "a");
    roster.noteScreen("a", Detected{Detected::blocked}, asked); // a look that was under way
    EXPECT_THAT(roster.questions(), IsEmpty());
}

TEST_F(AgentRosterTest, ARemovedTerminalLeavesNothingBehind)
{
    const ScreenDetect::Question asked{"Proceed?", "", {{1, "Yes"}}};
    create(live("a"));
    roster.noteScreen("a", Detected{Detected::blocked}, asked);
    event("removed", "a");
    // A look and a report that arrive late must not make a new entry for the address.
    roster.noteScreen("a", Detected{Detected::blocked}, asked);
    report("a", "working");
    // An address alone is not enough to describe a terminal, so this event adds none.
    event("created", "a", QJsonObject{{"address", "a"}});
    EXPECT_THAT(roster.terminals(), IsEmpty());
    EXPECT_THAT(roster.phases(), IsEmpty());
    EXPECT_THAT(roster.questions(), IsEmpty());

    create(live("a"));
    EXPECT_EQ(phase("a"), AgentPhase::idle);
}

// Its events were missed, and the runtime gave its address to a new terminal.
TEST_F(AgentRosterTest, ATerminalMissingFromAFullListLeavesNothingBehind)
{
    const ScreenDetect::Question asked{"Proceed?", "", {{1, "Yes"}}};
    for (const QString& address : {"asking", "again"}) {
        create(live(address, 1));
        roster.noteScreen(address, Detected{Detected::blocked}, asked);
    }
    create(live("unseen", 1));
    report("unseen", "working");
    report("unseen", "idle");
    // "asking" and "unseen" are missing from the list. "again" is in it with another creation
    // time, so it is a new terminal and the old question goes.
    roster.replace({live("again", 2)});
    EXPECT_THAT(roster.questions(), IsEmpty());
    EXPECT_EQ(phase("again"), AgentPhase::idle);

    alerts.clear();
    // If the old need or the unseen end had been kept by address, these two would show it now.
    create(live("asking", 3));
    create(live("unseen", 3));
    EXPECT_EQ(phase("asking"), AgentPhase::idle);
    EXPECT_EQ(phase("unseen"), AgentPhase::idle);
    EXPECT_THAT(alerts, IsEmpty());
}

} // namespace
} // namespace lumvane::test
