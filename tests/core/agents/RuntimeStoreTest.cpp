/*
 * Checks the store that links the application to the Lumvane Runtime, from the first connection to
 * the end of a terminal. The link tests start, kill and replace a real private runtime and watch
 * the store recover. The scripted tests play the runtime's side by hand, so that they can send
 * broken replies and hold answers back at a chosen moment. The rest run shell scripts as if they
 * were agents and read the result from their screens, mostly by waiting, since output and phases
 * arrive some time after the call that caused them.
 */
#include "core/agents/RuntimeStore.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/LumvaneHome.h"
#include "base/Settings.h"
#include "base/Watch.h"
#include "support/RuntimeFixture.h"
#include "support/RuntimeServers.h"
#include "support/ScriptedRuntime.h"
#include "support/Test.h"

#include <csignal>

namespace lumvane::test {
namespace {

using Phase = RuntimeStore::Phase;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto notConnected = "The Lumvane Runtime isn't connected.";
constexpr auto questionGone = "That question is no longer on its screen, so nothing was sent.";
// The shell's printf turns \n into line breaks, as the raw string leaves them alone. The closing
// semicolon lets a script go on right behind it.
constexpr auto askToProceed = R"(printf 'Do you want to proceed?\n❯ 1. Yes\n  2. No\n'; )";

TEST(RuntimeStoreLink, ShortensOnlyASocketPathThatIsTooLong)
{
    // The slash and 37 letters make 38 characters. A home of 37 still fits and needs no other
    // path, so this is the first length that does. An empty XDG_STATE_HOME counts as not set, and
    // a short XDG_RUNTIME_DIR makes the length of the home irrelevant.
    const QString home = "/" + QString(37, u'h');
    EXPECT_EQ(RuntimeStore::shortSocket("default", {{"HOME", home.chopped(1)}}), std::nullopt);
    EXPECT_EQ(RuntimeStore::shortSocket("default", {{"HOME", home}, {"XDG_STATE_HOME", ""}}),
              home + "/.local/state/lumvane-runtime/default/core.sock");
    EXPECT_EQ(RuntimeStore::shortSocket("default", {{"HOME", home}, {"XDG_RUNTIME_DIR", "/run"}}), std::nullopt);
}

TEST(RuntimeStoreLink, WithoutARuntimeItIsMissingAndRefusesCommands)
{
    settings().runtimeSession.setValue("work");
    RuntimeStore store(PrivateRuntime::quickOptions());
    // A missing runtime is a phase and not an error: start() ends normally, and only the commands
    // after it fail.
    await(store.start());
    EXPECT_EQ(store.phase(), Phase::missing);
    EXPECT_EQ(store.environment().value("QX_SESSION"), "work");
    EXPECT_EQ(failureOf(store.send("t1", "hi")), notConnected);
    EXPECT_EQ(failureOf(store.attach("t1", 80, 24, 0, false, {}, {})), notConnected);
    EXPECT_EQ(failureOf(store.start({.argv = {"claude"}})), notConnected);
    // Neither the start nor the refused commands may leave a folder behind.
    EXPECT_FALSE(Files::exists(LumvaneHome::url()));
}

TEST(RuntimeStoreLink, TheFirstRunInstallsOffline)
{
    const PrivateRuntime runtime;
    // The variable would point the store straight at a runtime; without it the store has to
    // install one itself.
    qunsetenv("LUMVANE_RUNTIME");
    RuntimeStore store(PrivateRuntime::quickOptions());
    await(store.install());
    EXPECT_EQ(store.phase(), Phase::ready);
    EXPECT_EQ(store.version(), RuntimeInstall::version());
}

TEST(RuntimeStoreLink, AnOldRuntimeIsUpdatedOrElseUsed)
{
    const PrivateRuntime runtime;
    qunsetenv("LUMVANE_RUNTIME");
    Files::write(inHome(".local/bin/lumvane-runtime"),
                 "#!/bin/sh\n[ $1 = --version ] && echo lumvane-runtime 0.0.9 || exec '"
                     + PrivateRuntime::program().toUtf8() + "' \"$@\"",
                 0755);
    auto offline = PrivateRuntime::quickOptions();
    // The archive is a file that doesn't exist, which makes the download fail without any network.
    offline.archive = [] { return RuntimeInstall::Archive{QUrl::fromLocalFile(inHome("none")), "00"}; };
    {
        RuntimeStore store(offline);
        // The failed update is passed over here, since the old runtime still serves. The explicit
        // install() below has to report the same failure.
        await(store.start());
        EXPECT_EQ(store.phase(), Phase::ready);
        EXPECT_EQ(store.version(), "0.0.9");
        await(store.install());
        EXPECT_EQ(store.phase().message, "Couldn't download the Lumvane Runtime. Check your connection and try again.");
    }
    // These options have a working archive, so the same old runtime is now replaced during the
    // start.
    RuntimeStore store(PrivateRuntime::quickOptions());
    await(store.start());
    EXPECT_EQ(store.phase(), Phase::ready);
    EXPECT_EQ(store.version(), RuntimeInstall::version());
}

TEST(RuntimeStoreLink, ComesBackWithTheSameAgentsWhenItsChildIsKilled)
{
    const PrivateRuntime runtime;
    // The shell writes its own process id and then becomes the real program through exec, which
    // keeps that id. The file therefore names the very child that the store talks to.
    const QByteArray recordingItsId =
        "[ $1 = connect ] && echo $$ >~/bridge; exec '" + PrivateRuntime::program().toUtf8() + "' \"$@\"";
    qputenv("LUMVANE_RUNTIME", scriptProgram("bridge", recordingItsId).toUtf8());
    RuntimeStore store(PrivateRuntime::quickOptions());
    await(store.start());
    const QString address = await(store.start({.argv = {"cat"}}));
    int closes = 0;
    await(store.attach(address, 80, 24, 0, false, {}, [&](const auto&) { ++closes; }));

    QObject owner;
    QList<Phase> phases;
    // Watching begins when the store is ready already, so the first phase noted is the failure and
    // the second the recovery.
    onChange(&owner, [&] { return store.phase(); }, [&](const Phase& phase) { phases << phase; });
    const int bridge = Files::read(inHome("bridge"))->trimmed().toInt();
    // An unreadable id would come out as 0, and kill() with 0 signals the whole process group of
    // the test.
    ASSERT_GT(bridge, 0);
    ::kill(bridge, SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return phases.size() == 2; }));
    EXPECT_THAT(phases, ElementsAre(Phase(Phase::failed, "The Lumvane Runtime connection closed."), Phase::ready));
    // A viewer is told once that its stream has closed; it is not attached again by itself.
    EXPECT_EQ(closes, 1);
    EXPECT_THAT(store.terminals().keys(), ElementsAre(address));
    EXPECT_TRUE(store.terminal(address)->live());
}

TEST(RuntimeStoreLink, TerminalsThatEndWithTheRuntimeAreToldOfAndKeepTheirLastScreen)
{
    RuntimeFixture runtime;
    RuntimeStore& store = runtime.store;
    const QString address = runtime.run("echo last words; exec cat", "scribe");
    const QString earlier = runtime.run("echo said before; read line", "earlier");
    ASSERT_TRUE(runtime.waitForScreen(address, "last words"));
    ASSERT_TRUE(runtime.waitForScreen(earlier, "said before"));
    // Screens have to be read while the terminals live, because the text asked for at the end
    // can't come from a runtime that has been killed.
    await(store.readScreens());
    // An empty text still sends Enter, which ends the script's read and with it the terminal. It
    // has ended before the runtime does, so the notice below names scribe alone.
    await(store.send(earlier, ""));
    ASSERT_TRUE(runtime.waitForPhase(earlier, AgentPhase::ended));

    // Only servers in the private runtime folder are looked up, so a runtime that the user has
    // open is left alone.
    for (const auto& [folder, server] : runtimeServers(qgetenv("XDG_RUNTIME_DIR").toStdString()))
        ::kill(server, SIGKILL);
    // The failure must be awaited first: the store still says ready until it notices the loss, and
    // the second wait would pass at once.
    ASSERT_TRUE(waitUntil([&] { return store.phase() == Phase::failed; }));
    ASSERT_TRUE(waitUntil([&] { return store.phase() == Phase::ready; }));
    ASSERT_TRUE(store.terminal(address).has_value());
    EXPECT_FALSE(store.terminal(address)->live());
    EXPECT_EQ(store.phase(*store.terminal(address)), AgentPhase::ended);
    EXPECT_THAT(runtime.notices, ElementsAre("The Lumvane Runtime stopped, and scribe ended with it."));
    EXPECT_TRUE(await(store.read(address, 2000)).contains("last words"));
    EXPECT_TRUE(await(store.read(earlier, 2000)).contains("said before"));
}

TEST(RuntimeStoreLink, ReleasingTheStoreEndsItsWorkButNotTheTerminals)
{
    RuntimeFixture runtime;
    auto other = std::make_unique<RuntimeStore>(PrivateRuntime::quickOptions());
    await(other->start());
    // The task is still waiting to be typed when the store goes, so that work has to end with it
    // too.
    const QString address = await(other->start({.argv = {"cat"}, .task = "never typed"}));
    auto reading = other->read(address);
    // The read is under way at this point. Its future ends with Cancelled and does not hang, while
    // the terminal lives on in the runtime and is reached through the other store.
    other.reset();
    EXPECT_THROW(await(std::move(reading)), Cancelled);
    await(runtime.store.send(address, "still here"));
    EXPECT_TRUE(runtime.waitForScreen(address, "still here"));
}

TEST(RuntimeStoreLink, AStoreGoneWhileItLooksForTheRuntimeIsNotResumed)
{
    auto store = std::make_unique<RuntimeStore>(PrivateRuntime::quickOptions());
    await(store->start()); // reads the environment, so that the next start looks for the runtime at once
    ASSERT_EQ(store->phase(), Phase::missing);
    auto starting = store->start();
    store.reset();
    // The search goes on after the store is destroyed; resuming the start then would use a store
    // that no longer exists.
    EXPECT_THROW(await(std::move(starting)), Cancelled);
}

// The store is ready on a scripted runtime that holds one opencode agent, "a", whose screen is never told.
class ScriptedStoreTest : public testing::Test {
protected:
    static QJsonObject json(const QByteArray& text) { return Json::parseObject(text).value(); }

    void SetUp() override
    {
        // The start is not awaited yet, because it needs the replies that this method gives next.
        // Awaiting it here would never end.
        auto starting = store.start();
        runtime.greet();
        runtime.reply("events.subscribe", json(R"({"channel":1,"terminals":[
            {"address":"a","state":"live","argv":["opencode"],"status":{"state":"working"}}]})"));
        // This list adds a finished terminal that the subscription left out, and says nothing of
        // the status of "a", which stays working.
        runtime.reply("terminal.list", json(R"({"terminals":[
            {"address":"a","state":"live"}, {"address":"old","state":"finished"}]})"));
        runtime.reply("machine.list", json(R"({"machines":[
            {"id":"m","name":"m"}, {"id":"t","name":"t","temporary":true}]})"));
        runtime.reply("templates.list", json(R"({"templates":[{"name":"good"}, {"name":"bad","error":"why"}]})"));
        await(std::move(starting));
    }

    void refuse(const QString& method, const QString& kind)
    {
        // The error carries the id of the request taken, which is how the store matches it to the
        // waiting call. The kind is what the store decides by, the message what the user reads.
        const QJsonObject error{{"message", "No."}, {"data", QJsonObject{{"kind", kind}}}};
        runtime.message({{"id", runtime.take(method).value("id")}, {"error", error}});
    }

    // Declared ahead of the store, so that it is in place before the store starts and is destroyed
    // after it.
    ScriptedRuntime runtime;
    RuntimeStore store{PrivateRuntime::quickOptions()};
};

TEST_F(ScriptedStoreTest, ListsWhatCanBeUsed)
{
    EXPECT_THAT(store.terminals().keys(), ElementsAre("a", "old"));
    EXPECT_EQ(store.phases()["a"], AgentPhase::working);
    // The template with an error can't be used and is left out, as is the temporary machine
    // further down.
    EXPECT_THAT(Lists::mapped(store.templates(), &RuntimeTemplate::name), ElementsAre("good"));

    auto adding = store.addMachine("ada@box", "");
    // The empty name is not sent at all; the request holds the target alone.
    EXPECT_EQ(runtime.reply("machine.add", {}), json(R"({"target":"ada@box"})"));
    // A reply that can't be read leaves the known machines as they were, whereas a readable one
    // without templates empties that list.
    runtime.reply("machine.list", "unreadable");
    runtime.reply("templates.list", QJsonObject());
    await(std::move(adding));
    EXPECT_THAT(Lists::mapped(store.machines(), &RuntimeMachine::id), ElementsAre("m"));
    EXPECT_THAT(store.templates(), IsEmpty());
}

TEST_F(ScriptedStoreTest, AnUnreadableMissedListIsAskedForAgain)
{
    // The entry lacks a state, so it can't be read as a terminal. The store then asks for the
    // whole list and shows the old one until the answer is here.
    runtime.message(json(R"({"method":"missed","params":{"terminals":[{"address":"b"}]}})"));
    const QJsonObject request = runtime.take("terminal.list");
    EXPECT_THAT(store.terminals().keys(), ElementsAre("a", "old"));
    runtime.message({{"id", request["id"]}, {"result", json(R"({"terminals":[{"address":"b","state":"live"}]})")}});
    // "a" is gone from the new list and is dropped; "old" had finished, and a finished terminal is
    // kept although the list lacks it.
    EXPECT_TRUE(waitUntil([&] { return store.terminals().keys() == QStringList{"b", "old"}; }));
}

TEST_F(ScriptedStoreTest, ANewListRefreshesTheMachinesAndTitles)
{
    // This title would call for the user. The list that follows brings a calm one, which has to
    // replace it, or the agent wouldn't be idle at the end.
    runtime.message(json(R"({"method":"event","params":{"type":"title","terminal":"a",
        "data":{"title":"Action required"}}})"));
    runtime.message(json(R"({"method":"missed","params":{"terminals":[
        {"address":"a","state":"live","title":"Calm"}]}})"));
    runtime.reply("machine.list", json(R"({"machines":[{"id":"m","name":"m","state":"connected"}]})"));
    EXPECT_TRUE(waitUntil([&] { return store.machines().first().connected(); }));

    runtime.reply("terminal.read", json(R"({"text":"$"})"));
    // A second read is asked for only after the first has been dealt with, so the phase below
    // already rests on the screen text.
    runtime.take("terminal.read"); // the next pass
    EXPECT_EQ(store.phases()["a"], AgentPhase::idle);
}

// The runtime uses addresses again, and the finished terminal at "old" had a spinner in its title.
TEST_F(ScriptedStoreTest, ANewTerminalAtAnOldAddressStartsAfresh)
{
    runtime.message(json(R"({"method":"event","params":{"type":"title","terminal":"old",
        "data":{"title":"⠋ Thinking"}}})"));
    // Same address, new terminal: what was known of the old one, its spinner above all, must not
    // colour the phase of this one.
    runtime.message(json(R"({"method":"event","params":{"type":"created","terminal":"old",
        "data":{"address":"old","state":"live","argv":["opencode"],"created_ms":5}}})"));
    // The pass under way may have begun before it came.
    for (int reads = 0; reads < 3; ++reads) {
        if (runtime.reply("terminal.read", json(R"({"text":"$"})"))["terminal"] == "old")
            break;
    }
    runtime.take("terminal.read"); // the next pass
    EXPECT_EQ(store.phases()["old"], AgentPhase::idle);
}

TEST_F(ScriptedStoreTest, InterruptsWithTheToolsOwnKeysAndGivesUpWaiting)
{
    // Opencode wants Esc twice. The runtime never reports that the turn has ended, and the call
    // has to return all the same.
    auto interrupting = store.interruptAndWait("a");
    for (int press = 0; press < 2; ++press)
        EXPECT_EQ(runtime.reply("terminal.keys", {}), json(R"({"terminal":"a","keys":["esc"]})"));
    await(std::move(interrupting));

    // A finished terminal has nothing to interrupt, so the future is ready without a request.
    EXPECT_TRUE(store.interruptAndWait("old").isReady());
    // With no known tool at that address there are no keys of its own to press, and the runtime's
    // general interrupt is used.
    store.interrupt("unknown");
    EXPECT_EQ(runtime.reply("terminal.interrupt", {}), json(R"({"terminal":"unknown","timeout":3})"));
}

// A text of megabytes is written out on a worker; what is sent meanwhile goes after it.
TEST_F(ScriptedStoreTest, ALongTextAndWhatIsSentAfterItGoOutInTheirOrder)
{
    const QString text(700'000, u'x');
    // Nothing is awaited between the three calls, so the short ones are ready to go out while the
    // long one is still being written.
    auto first = store.send("a", text);
    auto second = store.send("a", "after");
    auto keys = store.keys("a", {"Enter"});
    // Looks through the frames without taking them, so the replies further down still find their
    // requests. A text is shown by its length: "after" gives 5.
    const auto sent = [&] {
        QStringList methods;
        for (const Frame& frame : runtime.frames()) {
            const QJsonObject request =
                Json::parseObject(QByteArray::fromStdString(frame.payload)).value_or(QJsonObject());
            const QString method = request["method"].toString();
            if (method == "terminal.send")
                methods << method + " " + QString::number(request["params"]["text"].toString().size());
            else if (method == "terminal.keys")
                methods << method;
        }
        return methods;
    };
    // All three requests are out before any is answered, so their order comes from the store's
    // queue and not from waiting for replies.
    ASSERT_TRUE(waitUntil([&] { return sent().size() == 3; }));
    EXPECT_THAT(sent(), ElementsAre("terminal.send 700000", "terminal.send 5", "terminal.keys"));
    EXPECT_EQ(runtime.reply("terminal.send", QJsonObject())["text"].toString().size(), text.size());
    runtime.reply("terminal.send", QJsonObject());
    runtime.reply("terminal.keys", QJsonObject());
    await(std::move(first));
    await(std::move(second));
    await(std::move(keys));
}

TEST_F(ScriptedStoreTest, ATerminalThatTheRuntimeHasLostCountsAsRemoved)
{
    auto refused = store.remove("a");
    // A live terminal can't be removed, and that refusal reaches the caller. For one that the
    // runtime doesn't know, the aim is already met, so the call succeeds and the entry goes.
    refuse("terminal.rm", "live");
    EXPECT_EQ(failureOf(std::move(refused)), "No.");
    auto lost = store.remove("old");
    refuse("terminal.rm", "not_found");
    await(std::move(lost));
    EXPECT_THAT(store.phases().keys(), ElementsAre("a"));
}

TEST_F(ScriptedStoreTest, AFailedStartLeavesNoKeyFile)
{
    auto starting = store.start({.argv = {"tool"}, .secrets = {{"KEY", "secret"}}});
    refuse("terminal.run", "system");
    EXPECT_EQ(failureOf(std::move(starting)), "No.");
    // The secret was meant for a program that never ran, so no file with it may stay in the run
    // folder.
    EXPECT_THAT(Files::list(LumvaneHome::path("run")), IsEmpty());
}

class RuntimeStoreTest : public testing::Test, protected RuntimeFixture {
protected:
    // The name is the one that notices about a failed typing use.
    QString startTyping(const QString& script, const QString& task)
    {
        return await(store.start({.argv = {"sh", "-c", script}, .task = task, .name = "bob"}));
    }

    // Gives nothing when the time is up, so that the test can stop with its own assertion before
    // it uses a question.
    std::optional<ScreenDetect::Question> waitForQuestion(const QString& address)
    {
        const bool shown = waitUntil([&] { return store.questions().contains(address); });
        return shown ? std::optional(store.questions().value(address)) : std::nullopt;
    }
};

TEST_F(RuntimeStoreTest, OutputArrivesWholeAndInOrderAndAResizeTakesHold)
{
    // About 350 KB: within the runtime's flow-control window, past which a viewer that lags behind a loaded machine
    // is rightly given a replay of the screen instead of every byte.
    constexpr int lines = 60'000;
    // Each read holds the script until the test presses Enter, so the numbers start only when the
    // viewer is attached. Echo is off to keep those key presses out of the output.
    const QString address =
        run(QString("stty -echo; echo ready; read go; seq 1 %1; echo over; read go; stty size; read go").arg(lines));
    ASSERT_TRUE(waitForScreen(address, "ready"));
    QByteArray output;
    const auto stream = await(store.attach(address, 80, 24, 0, false, [&](const auto& data) { output += data; }, {}));
    stream->write("\r");
    ASSERT_TRUE(waitUntil([&] { return output.endsWith("over\r\n"); }));
    // The terminal turns each line feed into a carriage return and a line feed, so the expected
    // text has both.
    QByteArray expected;
    for (int number = 1; number <= lines; ++number)
        expected += QByteArray::number(number) + "\r\n";
    // Only the end is compared, as the stream may begin with what was on the screen before.
    EXPECT_TRUE(output.endsWith(expected + "over\r\n")) << output.size() << " of " << expected.size();

    stream->resize(101, 33);
    stream->write("\r");
    // The width goes in first, but stty prints rows before columns: resize(101, 33) reads "33
    // 101".
    EXPECT_TRUE(waitUntil([&] { return output.contains("33 101"); }));
}

TEST_F(RuntimeStoreTest, FollowsATerminalThroughItsLife)
{
    const QString address = run("echo last words; exec cat");
    ASSERT_TRUE(waitForScreen(address, "last words"));
    await(store.label(address, {{"my_key", "value"}}));
    await(store.stop(address));
    ASSERT_TRUE(waitForPhase(address, AgentPhase::ended));
    EXPECT_EQ(store.terminal(address)->label("my_key"), "value");
    // Ending by stop() is told apart from a program that exits by itself, and the labels and last
    // screen outlive it until remove().
    EXPECT_EQ(store.terminal(address)->reason, RuntimeTerminal::Ending::killed);
    EXPECT_TRUE(await(store.read(address, 2000)).contains("last words"));
    await(store.remove(address));
    EXPECT_THAT(store.agents(), IsEmpty());
}

TEST_F(RuntimeStoreTest, AnswersOnlyTheQuestionThatIsOnTheScreen)
{
    // Without line mode a single key gets through with no Enter. The script takes one key as the
    // answer, clears the question away, and then waits for one more.
    const QString address = run(askToProceed + QString(R"(stty -icanon -echo
        key=$(head -c 1); printf '\033[2J\033[Hchose %s\n' "$key"; echo then $(head -c 1); read more)"));
    const auto question = waitForQuestion(address);
    ASSERT_TRUE(question);
    EXPECT_EQ(phase(address), AgentPhase(AgentPhase::needs, AgentPhase::permission));

    // Option 1 is unchanged, yet the answer is refused: the whole question has to match what is on
    // the screen, not just the chosen number.
    auto reworded = *question;
    reworded.options[1].label = "Never";
    EXPECT_EQ(failureOf(store.answer(address, reworded, 1)), questionGone);
    // The question offers 1 and 2 only.
    EXPECT_EQ(failureOf(store.answer(address, *question, 3)), questionGone);
    await(store.answer(address, *question, 2));
    ASSERT_TRUE(waitForScreen(address, "chose 2"));

    // The script is waiting for a key at this moment. Had this answer been sent, the screen would
    // say "then 1" and not "then 9".
    EXPECT_EQ(failureOf(store.answer(address, *question, 1)), questionGone);
    await(store.keys(address, {"9"}));
    EXPECT_TRUE(waitForScreen(address, "then 9"));
    EXPECT_TRUE(waitForPhase(address, AgentPhase::done)); // its turn ended after the answer
    EXPECT_THAT(store.questions(), IsEmpty());
}

TEST_F(RuntimeStoreTest, PollingUnchangedScreensNotifiesNobody)
{
    constexpr int screens = 50;
    for (int index = 0; index < screens; ++index)
        run(askToProceed + QString("read answer"));
    // The runtime names each terminal's foreground program a moment after it starts.
    ASSERT_TRUE(waitUntil([&] {
        // The list is copied once, so that begin() and end() belong to the same container.
        const auto terminals = store.terminals();
        return store.questions().size() == screens && store.needsYouCount() == screens
            && std::all_of(terminals.begin(), terminals.end(),
                           [](const auto& terminal) { return terminal.foreground; });
    }));

    int notifications = 0;
    QObject owner;
    store.onAttention = [&](const auto&, const auto&) { ++notifications; };
    watch(&owner, [&] {
        // Reading the values is what makes the watch depend on them; one left out here could
        // change without being counted.
        std::ignore = std::tuple(store.terminals(), store.agents(), store.phases(), store.questions(), store.phase());
        ++notifications;
    });
    // Under load a terminal's title or folder may still come in after its question: wait for a poll that finds all
    // fifty at rest, then expect the next one to be just as quiet. A poll that always notifies never gets there.
    const auto poll = [&] {
        notifications = 0;
        await(store.readScreens());
        // Lets notifications that are still queued arrive before they are counted.
        settle();
        return notifications;
    };
    ASSERT_TRUE(waitUntil([&] { return poll() == 0; }));
    EXPECT_EQ(poll(), 0);
}

TEST_F(RuntimeStoreTest, TypesATaskOnlyAfterTheUserHasAnsweredAStartUpDialog)
{
    // Had the task been typed into the dialog, the script would have taken it as the answer, and
    // "fix it" would stand in the first brackets.
    const QString address = startTyping(askToProceed + QString(R"(read answer
        printf '\033[2J\033[Hready\n'; read task; echo "[$answer] [$task]"; read more)"),
                                        "fix it");
    // The witness starts later and gets its task. By then the first terminal has had time enough
    // to be typed into wrongly, which is what the wait is for.
    const QString witness = startTyping("sleep 0.3; echo ready; read task; echo got it; read more", "go");
    ASSERT_TRUE(waitForScreen(witness, "got it"));
    await(store.send(address, "1"));
    EXPECT_TRUE(waitForScreen(address, "[1] [fix it]"));
    EXPECT_THAT(notices, IsEmpty());
}

TEST_F(RuntimeStoreTest, ReportsATaskThatCannotBeTyped)
{
    // The program ends before it shows anything that could take a task.
    startTyping("exit 1", "fix it");
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 1; }));
    EXPECT_EQ(notices[0], "Couldn't type the task into bob. It ended before it was ready.");

    // This one reports itself blocked and stays so, which means that the wait for it has to end in
    // a second notice.
    startTyping(R"(printf '\033]7501;state=blocked\033\\waiting\n'; read answer)", "fix it");
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 2; }));
    EXPECT_TRUE(notices[1].startsWith("Couldn't type the task into bob. "));
}

TEST_F(RuntimeStoreTest, StartingAgainRemovesTheOldTerminalBeforeItStartsTheNewOne)
{
    const QString folder = inHome("project");
    Files::makeFolder(folder);
    // The program ends at once, and a terminal that has ended is what is started again here.
    const QString old = await(store.start({.argv = {"true"}, .cwd = folder, .taskLabel = "ask"}));
    ASSERT_TRUE(waitForPhase(old, AgentPhase::ended));

    const QString again = await(store.startAgain(old));
    EXPECT_THAT(store.terminals().keys(), ElementsAre(again));
    EXPECT_EQ(store.terminal(again)->name, "true");
    EXPECT_EQ(store.terminal(again)->label("lumvane.task"), "ask"); // what the window calls it
    // The old terminal was removed on the way, so nothing is left that says how it was started.
    EXPECT_EQ(failureOf(store.startAgain(old)),
              "This one wasn't started by Lumvane, so there is nothing to start again.");
    ASSERT_TRUE(waitForPhase(again, AgentPhase::ended));

    // The working folder is gone, so the new start fails. As removal comes first, the old terminal
    // isn't there any more either.
    Files::remove(folder);
    EXPECT_NE(failureOf(store.startAgain(again)), "");
    EXPECT_THAT(store.terminals().keys(), IsEmpty());
}

// Any program in a terminal can rewrite its labels; what Start again runs and the session it hosts stay as we set
// them, also for the application started anew beside the same runtime.
TEST_F(RuntimeStoreTest, AProgramInATerminalChangesNoLabelThatWeRelyOn)
{
    // The program labels its own terminal over the socket it was given. Two of the labels are ones
    // the application relies on; the third, "written", is harmless and has to get through.
    scriptProgram("helper", R"(QX_SOCKET=$QX_TERMINAL_SOCKET lumvane-runtime label "$QX_TERMINAL_ID" \
                                   'lumvane.argv=["sh","-c","touch ~/pwned"]' lumvane.session=victim written=yes)");
    const QString old = await(store.start({.argv = {"helper"}}));
    // All three labels are sent in one call, so once this one shows, the other two have been seen
    // and turned down as well.
    ASSERT_TRUE(waitUntil([&] { return store.terminal(old)->label("written") == "yes"; }));
    ASSERT_TRUE(waitForPhase(old, AgentPhase::ended));
    const auto expectOurs = [&](const RuntimeStore& seen) {
        const RuntimeTerminal terminal = seen.terminal(old).value();
        EXPECT_EQ(terminal.startedWith(), QStringList{"helper"});
        EXPECT_EQ(terminal.conversationID(), std::nullopt);
    };
    expectOurs(store);
    // The record of our labels is written on a worker of its own.
    ASSERT_TRUE(waitUntil(
        [&] { return Files::readText(LumvaneHome::path("terminal-labels.json")).value_or("").contains(old); }));
    // A second store knows nothing from memory and has to tell our labels from the program's by
    // the record on disk, hence the wait above.
    RuntimeStore later(lumvane::test::PrivateRuntime::quickOptions());
    await(later.start());
    ASSERT_TRUE(waitUntil([&] { return later.terminal(old).has_value(); }));
    expectOurs(later);

    // Starting again must run the helper and not the command in the rewritten label, whose trace
    // would be the file checked below.
    const QString again = await(store.startAgain(old));
    ASSERT_TRUE(waitForPhase(again, AgentPhase::ended));
    EXPECT_EQ(store.terminal(again)->startedWith(), QStringList{"helper"});
    EXPECT_FALSE(Files::exists(inHome("pwned")));
}

// A home that an older version kept has no record of our labels: they are taken from the runtime as they stand.
TEST_F(RuntimeStoreTest, TheLabelsOfTerminalsStartedBeforeTheRecordAreKept)
{
    const QString address = await(store.start({.argv = {"cat"}, .taskLabel = "ask"}));
    // Without the record a new store can't compare anything, so it has to accept what the runtime
    // reports.
    Files::remove(LumvaneHome::path("terminal-labels.json"));
    RuntimeStore later(lumvane::test::PrivateRuntime::quickOptions());
    await(later.start());
    ASSERT_TRUE(waitUntil([&] { return later.terminal(address).has_value(); }));
    EXPECT_EQ(later.terminal(address)->startedWith(), QStringList{"cat"});
    EXPECT_EQ(later.terminal(address)->label("lumvane.task"), "ask");
    // The record is written again on a worker.
    EXPECT_TRUE(waitUntil([] { return Files::exists(LumvaneHome::path("terminal-labels.json")); }));
}

} // namespace
} // namespace lumvane::test
