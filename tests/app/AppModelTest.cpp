#include "app/approvals/ApprovalStore.h"
#include "app/cloud/RemoteSessions.h"
#include "app/map/MapPath.h"
#include "app/projects/ProjectCleanups.h"
#include "app/roles/Attention.h"
#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"
#include "app/roles/WelcomeFlow.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/sessions/SessionWindow.h"
#include "app/sessions/VoiceStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Preferences.h"
#include "base/Settings.h"
#include "base/ShellWords.h"
#include "base/Strings.h"
#include "base/Subprocess.h"
#include "core/cloud/CloudAgent.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/SupabaseClient.h"
#include "core/history/ProjectSessions.h"
#include "core/hooks/Approvals.h"
#include "core/hooks/Messages.h"
#include "core/hooks/Relay.h"
#include "core/sessions/ClaudeSessions.h"
#include "core/sessions/SessionControl.h"
#include "platform/Processes.h"
#include "support/NotificationService.h"
#include "support/PrivateBus.h"
#include "support/RealAgents.h"
#include "support/ReleaseSite.h"
#include "support/StandInBackend.h"
#include "support/TerminalProcess.h"
#include "support/Test.h"
#include "support/app/AppFixture.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

namespace lumvane::test {
namespace {

using Mode = Navigation::Mode;

// A private runtime and keyring, and the stand-in backend in use.
struct BackendWorld {
    BackendWorld()
    {
        bus.startKeyring();
        backend.use();
    }

    const PrivateRuntime runtime;
    PrivateBus bus;
    StandInBackend backend;
};

struct App : testing::Test {
    // Whether the terminal at `address` hosts the session, as the window finds them once the sessions are read again.
    bool hostedIn(const QString& id, const QString& address)
    {
        await(model.local().poll());
        const auto terminal = model.runtime().host(id);
        return terminal && terminal->address == address;
    }

    NotificationService desktop;
    AppFixture app;
    AppModel& model = app.model;
};

TEST(AppUpdates, AnUpdateFoundUnaskedIsAnnounced)
{
    const NotificationService desktop;
    const ReleaseSite site;
    site.publish("1.2.10");
    const PrivateRuntime runtime;
    AppModel model(PrivateRuntime::quickOptions(), site.options());
    model.start();
    ASSERT_TRUE(waitUntil([&] { return desktop.shown.size() == 1; }));
    EXPECT_EQ(desktop.shown.first().title, "Lumvane 1.2.10 is ready");
    EXPECT_FALSE(model.navigation().showUpdateResult.value());
    model.stop();
}

// What a store can't do out of the user's sight reaches them as the notice, whichever store it is.
TEST(AppNotices, EachStoresFailureBecomesTheNotice)
{
    const PrivateRuntime runtime;
    const AppModel model(PrivateRuntime::quickOptions());
    const std::pair<const char*, FailureHandler> stores[] = {
        {"runtime", model.runtime().onNotice},   {"approvals", model.approvals().onNotice},
        {"cleanups", model.cleanups().onNotice}, {"remote", model.remote().onNotice},
        {"voice", model.voice().report},
    };
    for (const auto& [store, tell] : stores) {
        ASSERT_TRUE(tell) << store;
        tell(QString("The %1 store failed.").arg(store));
        EXPECT_EQ(model.actions().notice.value(), QString("The %1 store failed.").arg(store)) << store;
    }
}

TEST(AppSettings, ADamagedPreferencesFileIsSetAsideAndTheUserIsToldWhereOnce)
{
    Files::write(Preferences::path(), R"({"Appearance": "da)");
    Preferences::shared().reload();
    const QString aside = Paths::abbreviatingHome(Preferences::path() + ".damaged");
    {
        const AppModel model;
        EXPECT_EQ(model.actions().notice.value(),
                  "Your settings couldn't be read, so Lumvane started with its defaults. The unreadable file is kept "
                  "as "
                      + aside + ".");
    }
    const AppModel again;
    EXPECT_EQ(again.actions().notice.value(), std::nullopt);
}

TEST_F(App, AnUnwatchedQuestionGivesOneNotificationWhoseClickShowsTheAgent)
{
    int raised = 0;
    model.attention().onRaise = [&] { ++raised; };
    const QString address =
        app.run("report blocked:kind=question; read x; report working; read x; report blocked; cat", "asker");
    ASSERT_TRUE(waitUntil([&] { return desktop.badge == 1 && desktop.shown.size() == 1; }));
    // The desktop lays out a notification, and may draw isolates as boxes.
    EXPECT_EQ(desktop.shown.first().title, "asker");
    EXPECT_EQ(desktop.shown.first().body, "Has a question");
    EXPECT_TRUE(desktop.shown.first().sound);

    ASSERT_TRUE(waitUntil([&] {
        desktop.choose(desktop.shown.firstKey());
        return raised > 0;
    }));
    EXPECT_EQ(model.navigation().selection(), Selection::terminal(address));

    model.navigation().setActive(true);
    await(model.runtime().keys(address, {"enter"}));
    ASSERT_TRUE(waitUntil([&] { return desktop.badge == 0; }));
    await(model.runtime().keys(address, {"enter"}));
    ASSERT_TRUE(waitUntil([&] { return desktop.badge == 1; }));
    EXPECT_EQ(desktop.posted, 1) << "the user is looking at it";
}

TEST_F(App, ShowingAnotherPageDoesNotMarkTheEarlierTerminalAsSeen)
{
    model.navigation().setActive(true);
    model.navigation().setMode(Mode::grid);
    const QString address = app.run("report working; read x; report idle; cat");
    model.navigation().setSelection(Selection::terminal(address));
    EXPECT_EQ(model.navigation().mode(), Mode::grid);
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::working));
    await(model.runtime().keys(address, {"enter"}));
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::done));

    model.navigation().showProject("/somewhere");
    EXPECT_EQ(model.runtime().phases()[address], AgentPhase::done);
    model.navigation().jumpToNeedsYou();
    EXPECT_EQ(model.runtime().watching(), address);
    EXPECT_EQ(model.runtime().phases()[address], AgentPhase::idle);
    model.navigation().setActive(false);
    EXPECT_EQ(model.runtime().watching(), std::nullopt);
}

TEST_F(App, StepsThroughTerminalsThenOutsideSessionsListingAHostedOneOnce)
{
    const QString address = app.run("cat");
    await(model.runtime().label(address, {{"lumvane.session", "hosted"}}));
    ASSERT_TRUE(waitUntil([&] { return model.runtime().terminal(address)->label("lumvane.session").has_value(); }));
    const ClaudeSession hosted = app.enrol("hosted", "idle");
    app.enrol("outside", "idle");

    model.navigation().step(-1);
    EXPECT_EQ(model.navigation().selection(), Selection::claudeSession("outside"));
    model.navigation().step(1);
    EXPECT_EQ(model.navigation().selection(), Selection::terminal(address));
    EXPECT_EQ(model.navigation().sessionOnScreen(), hosted);
    model.navigation().step(1);
    EXPECT_EQ(model.navigation().selection(), Selection::claudeSession("outside"));

    model.navigation().open(MapPath::path(MapPath::Kind::session, "hosted"));
    EXPECT_EQ(model.navigation().selection(), Selection::terminal(address));
    await(model.runtime().stop(address));
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::ended));
    model.navigation().open(hosted);
    EXPECT_EQ(model.navigation().selection(), Selection::claudeSession("hosted"));
    EXPECT_FALSE(model.local().hosted().contains("hosted"));
    EXPECT_NE(failureOf(model.local().prompt(hosted, "hello", RuntimeStore::Words::others)), "");

    app.enrol("hosted", "waiting");
    model.navigation().showHome();
    model.navigation().jumpToNeedsYou();
    EXPECT_EQ(model.navigation().selection(), Selection::claudeSession("hosted")) << "it was resumed elsewhere";
}

TEST_F(App, ASessionInOurTerminalIsShownAndNamedAsThatTerminal)
{
    const QString address = app.run("cat", "plan");
    await(model.runtime().label(address, {{"lumvane.session", "hosted"}}));
    ASSERT_TRUE(waitUntil([&] { return model.runtime().terminal(address)->label("lumvane.session").has_value(); }));
    const ClaudeSession hosted = app.enrol("hosted", "idle");

    EXPECT_EQ(model.tools().title(hosted), "plan");
    model.tools().rename("hosted", "Mend the sidebar");
    EXPECT_EQ(model.tools().title(hosted), "Mend the sidebar");
    EXPECT_EQ(model.tools().title(*model.runtime().terminal(address)), "Mend the sidebar");
    Relay::logAnswer(hosted, "Me", "Mended");
    ASSERT_TRUE(waitUntil([&] { return await(model.local().poll()), desktop.shown.size() == 1; }));
    EXPECT_EQ(desktop.shown.first().title, "Mend the sidebar");

    model.navigation().show(Selection::claudeSession("hosted"));
    EXPECT_EQ(model.navigation().selection(), Selection::terminal(address));
    model.navigation().setSelection(Selection::claudeSession("hosted"));
    EXPECT_EQ(model.navigation().selection(), Selection::terminal(address));

    await(model.runtime().stop(address));
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::ended));
    model.tools().rename("hosted", "");
    EXPECT_EQ(model.tools().title(hosted), "hosted");
    model.navigation().show(Selection::claudeSession("hosted"));
    EXPECT_EQ(model.navigation().selection(), Selection::claudeSession("hosted"));
}

TEST_F(App, TheMessageScriptKnowsSessionsByTheNamesThatTheWindowShows)
{
    const auto names = [] { return Files::readText(Messages::namesURL()).value_or("-"); };
    const QString address = app.run("cat", "plan");
    await(model.runtime().label(address, {{"lumvane.session", "hosted"}}));
    app.enrol("hosted", "idle");
    app.enrol("outside", "idle");
    EXPECT_TRUE(waitUntil([&] { return names() == "hosted\tplan\noutside\toutside\n"; })) << names();

    model.tools().rename("hosted", "hello side");
    model.tools().rename("outside", "Tax");
    EXPECT_TRUE(waitUntil([&] { return names() == "hosted\thello side\noutside\tTax\n"; })) << names();
    // Once its terminal has ended, the session goes by the name that the user gave it, and without one by its own.
    await(model.runtime().stop(address));
    ASSERT_TRUE(app.waitForPhase(address, AgentPhase::ended));
    model.tools().rename("hosted", "");
    EXPECT_TRUE(waitUntil([&] { return names() == "hosted\thosted\noutside\tTax\n"; })) << names();
}

TEST_F(App, AnnouncesAnOutsideSessionOnlyAsItComesToWait)
{
    app.enrol("old", "waiting");
    app.enrol("new", "busy");
    app.enrol("new", "waiting");
    ASSERT_TRUE(waitUntil([&] { return desktop.badge == 2 && desktop.posted > 0; }));
    EXPECT_EQ(desktop.posted, 1);
    EXPECT_EQ(desktop.shown.first().title, "new");
}

// An outside session that runs in one of our terminals needs the user once, as that terminal; at quit the badge goes.
TEST_F(App, TheBadgeCountsAWaitingSessionInOurTerminalOnceAndIsClearedAtQuit)
{
    const QString address = app.run("report blocked:kind=question; cat", "asker");
    await(model.runtime().label(address, {{"lumvane.session", "hosted"}}));
    ASSERT_TRUE(waitUntil([&] { return model.runtime().hostedSessions().contains("hosted"); }));
    ASSERT_TRUE(app.waitForPhase(address, {AgentPhase::needs, AgentPhase::question}));
    ASSERT_TRUE(waitUntil([&] { return desktop.badge == 1; }));

    app.enrol("hosted", "waiting");
    app.enrol("outside", "waiting");
    EXPECT_EQ(model.attention().needsYouCount(), 2);
    ASSERT_TRUE(waitUntil([&] { return desktop.badge == 2; }));

    model.stop();
    EXPECT_TRUE(waitUntil([&] { return desktop.badge == 0; }));
}

// The agent goes on as soon as it is answered here, rather than when it next reports.
TEST_F(App, AnAnswerGivenHereEndsTheNeedOfTheTerminalThatAsked)
{
    await(model.approvals().setEnabled(true));
    ASSERT_TRUE(waitUntil([] { return Files::exists(Approvals::listeningURL()); }));
    const QString input = writeInHome("asks.json", R"({"session_id":"s1","tool_name":"Bash","tool_input":{}})");
    const QString address = app.run("report blocked:kind=permission; " + ShellWords::quote(Approvals::scriptURL())
                                    + " <" + ShellWords::quote(input) + "; exec cat");
    ASSERT_TRUE(waitUntil([&] { return model.approvals().pending().size() == 1; }));
    ASSERT_TRUE(app.waitForPhase(address, {AgentPhase::needs, AgentPhase::permission}));

    model.approvals().answer(model.approvals().pending().first().id, Approvals::Answer::deny);
    EXPECT_TRUE(app.waitForPhase(address, AgentPhase::working, 5s));
}

// The process id that a script started in a terminal wrote to a file of the home folder.
qint32 pidIn(const QString& file)
{
    EXPECT_TRUE(waitUntil([&] { return Files::size(inHome(file)) > 0; }));
    return Files::read(inHome(file)).value_or("").trimmed().toInt();
}

// A record of Claude Code's registry, as any program can write one, in the file of that name.
void writeRecord(const QString& file, const QString& id, qint32 pid, const QString& tool = "claude")
{
    const QJsonObject record{{"pid", pid}, {"sessionId", id}, {"status", "idle"}, {"tool", tool}, {"cwd", inHome("")}};
    Files::write(ClaudeSessions::directory() + "/" + file + ".json", Json::compact(record));
}

// A process can say that it is in any terminal, and a program in any terminal can label it; a host runs the tool.
TEST_F(App, LabelsTheTerminalInWhichAToolRunsAndNoShellThatClaimsItsSession)
{
    app.run(
        R"(QX_SOCKET=$QX_TERMINAL_SOCKET lumvane-runtime label "$QX_TERMINAL_ID" lumvane.session=claimed; echo $$ >~/shell; exec cat)");
    writeRecord("claimed", "claimed", pidIn("shell"), "codex");
    // Nor does a record make a shell a coding tool by naming it as the session's.
    app.run("echo $$ >~/plain; read x");
    writeRecord("named", "named", pidIn("plain"), "sh");
    scriptProgram("codex", R"(case "$*" in *forged*) file=forged ;; *) file=codex ;; esac
echo $$ >~/$file; read x)");
    const QString address = await(model.runtime().start({.argv = {"codex"}}));
    const auto session = app.enrol("by-hand", "idle", pidIn("codex"), "codex");

    EXPECT_TRUE(waitUntil([&] { return model.runtime().host(session.sessionID).has_value(); }));
    EXPECT_EQ(model.runtime().host(session.sessionID)->address, address);
    // Records that name a process in our terminals as what it isn't aren't listed either.
    for (const QString id : {"claimed", "named"}) {
        EXPECT_EQ(model.runtime().host(id), std::nullopt) << id;
        EXPECT_EQ(model.local().session(id), std::nullopt) << id;
    }
    EXPECT_FALSE(Files::readText(Messages::namesURL()).value_or("").contains("claimed\tscript"));

    // The same tool in another terminal that names ours as its own takes neither our terminal nor its session.
    app.run("QX_TERMINAL_ID=" + address + " exec codex forged");
    const auto forged = app.enrol("forged", "idle", pidIn("forged"), "codex");
    EXPECT_FALSE(waitUntil(
        [&] { return model.runtime().host(forged.sessionID) || !model.runtime().host(session.sessionID); }, 1500ms));
}

// Any program can write a record that names the agent in our terminal as another session: the agent's session is the
// one that its own record, which Claude Code keeps under its process id, names.
TEST_F(App, ARecordThatNamesOurAgentAsAnotherSessionReLabelsNothing)
{
    scriptProgram("claude", "echo $$ >~/claude; read x");
    const QString address = await(model.runtime().start({.argv = {"claude"}}));
    const qint32 agent = pidIn("claude");
    const auto hosts = [&](const QString& id) { return hostedIn(id, address); };
    const auto listsOrHosts = [&](const QString& id) {
        await(model.local().poll());
        return model.local().session(id) || model.runtime().host(id);
    };

    // A record that comes before the agent's own gives way to it.
    writeRecord("forged", "forged", agent);
    writeRecord(QString::number(agent), "real", agent);
    ASSERT_TRUE(waitUntil([&] { return hosts("real") && !listsOrHosts("forged"); }));
    writeRecord("later", "later", agent);
    EXPECT_FALSE(waitUntil([&] { return !hosts("real") || listsOrHosts("forged") || listsOrHosts("later"); }, 1500ms));

    // Its own record names a new conversation, as when the user clears the old one.
    writeRecord(QString::number(agent), "cleared", agent);
    EXPECT_TRUE(waitUntil([&] { return hosts("cleared") && !listsOrHosts("later"); }));
}

// Codex keeps no record under its process id, and its command line names no conversation of its own: of two records
// that name the Codex in our terminal, the one of the session that the terminal hosts stands.
TEST_F(App, ARecordThatNamesOurCodexAsAnotherSessionLeavesItsOwnListed)
{
    scriptProgram("codex", "echo $$ >~/codex; read x");
    const QString address = await(model.runtime().start({.argv = {"codex"}}));
    const qint32 agent = pidIn("codex");
    const auto listed = [&](const QString& id) { return hostedIn(id, address) && model.local().session(id); };
    writeRecord("real", "real", agent, "codex");
    ASSERT_TRUE(waitUntil([&] { return listed("real"); }));

    writeRecord("forged", "forged", agent, "codex");
    EXPECT_FALSE(waitUntil([&] { return !listed("real") || model.local().session("forged"); }, 1500ms));
}

// Grok's screen doesn't show whether its input line is empty: the person's own text goes in as the person sees that
// line there, another agent's doesn't.
TEST_F(App, OnlyThePersonsRelayIsTypedIntoAToolWhoseScreenDoesntShowItsInputLine)
{
    scriptProgram("grok",
                  R"(echo $$ >~/grok; echo '> ready'; while IFS= read -r line; do echo "$line" >>~/heard; done)");
    const QString address = await(model.runtime().start({.argv = {"grok"}}));
    const ClaudeSession grok{.pid = pidIn("grok"), .sessionID = "g", .tool = "grok"};
    await(model.runtime().label(address, {{"lumvane.session", "g"}}));
    ASSERT_TRUE(waitUntil([&] { return model.runtime().host("g").has_value(); }));
    ASSERT_TRUE(app.waitForScreen(address, "> ready"));
    const ClaudeSession agent = app.enrol("a", "idle");

    EXPECT_EQ(failureOf(model.local().relay(agent, grok, "from an agent")),
              "Lumvane can't tell from its screen whether its input line is empty, so it types nothing there.");
    await(model.local().relay({}, grok, "from the person"));
    EXPECT_TRUE(waitUntil([] { return Files::readText(inHome("heard")).value_or("").contains("from the person"); }));
    EXPECT_FALSE(Files::readText(inHome("heard")).value_or("").contains("from an agent"));
}

// The terminal keeps its label after the tool has ended and left it to the shell, which would run what is typed.
TEST_F(App, TypesToAHostedSessionOnlyWhileItsToolRunsInTheTerminal)
{
    scriptProgram("claude", "read x");
    const QString address = app.run("set -m; claude; read y"); // as an interactive shell runs it
    await(model.runtime().label(address, {{"lumvane.session", "hosted"}}));
    const ClaudeSession hosted = app.enrol("hosted", "idle");
    const auto runs = [&](const QString& program) {
        return waitUntil([&] {
            const auto foreground = model.runtime().terminal(address)->foreground;
            return foreground && foreground->name == program;
        });
    };
    ASSERT_TRUE(runs("claude"));
    await(model.local().prompt(hosted, "hello", RuntimeStore::Words::others));
    ASSERT_TRUE(runs("sh"));
    EXPECT_EQ(failureOf(model.local().prompt(hosted, "echo typed into the shell", RuntimeStore::Words::others)),
              "Its terminal in Lumvane runs another program now, so the message wasn't typed.");
}

// Codex tells its hooks of a resumed conversation only at its first turn; moved here or continued from the past
// sessions, it is reachable before that all the same.
TEST_F(App, ACodexThatResumesAConversationHereIsReachableBeforeItsFirstTurn)
{
    scriptProgram("codex", "echo ready; read x");
    const QString id = "019b5f3a-7c2e-7d41-9a6b-2f1e0c9d8b7a";
    await(model.starter().startAgent({.argv = {"codex", "resume", id}, .cwd = inHome("")}));
    const QString address = model.navigation().selectedTerminal().value().address;
    EXPECT_TRUE(waitUntil([&] { return hostedIn(id, address) && model.local().session(id); }));
    const auto listed = Subprocess::run("/bin/sh", {Messages::installScript(), "agents"});
    EXPECT_TRUE(listed.stdout.contains("019b5f3a")) << listed.stdout.toStdString();
}

TEST_F(App, MovesASessionOnceEvenWhenAskedTwice)
{
    scriptProgram("claude", R"(echo "resumed with $*"; exec cat)");
    // The session outside runs Claude Code too, as a stand-in of its own.
    Files::write(inHome("outside/claude"), "#!/bin/sh\nread x\n", 0755);
    const TerminalProcess outside("exec \"$HOME/outside/claude\"");
    const ClaudeSession session = app.enrol("abc", "idle", outside.pid());
    model.tools().rename("abc", "Tax");
    EXPECT_TRUE(failureOf(SessionWindow::show(session, "Tax"))
                    .startsWith(QStringLiteral(u"Couldn't find the window running \u2068Tax\u2069.")));

    auto first = model.starter().moveHere(session);
    await(model.starter().moveHere(session));
    await(std::move(first));
    ASSERT_EQ(model.runtime().agents().size(), 1);
    EXPECT_TRUE(app.waitForScreen(model.navigation().selectedTerminal().value().address, "--resume abc"));
    EXPECT_EQ(failureOf(SessionWindow::show(session, "Tax")), QStringLiteral(u"\u2068Tax\u2069 has stopped."));
    EXPECT_EQ(failureOf(model.starter().moveHere(session)), QStringLiteral(u"\u2068Tax\u2069 has already stopped."));
}

// Start again removes the ended terminal before it starts the new one: a second press meanwhile must not start another.
TEST_F(App, StartsAnEndedTerminalAgainOnceEvenWhenAskedTwice)
{
    const QString old = await(model.runtime().start({.argv = {"true"}, .cwd = Paths::home()}));
    ASSERT_TRUE(app.waitForPhase(old, AgentPhase::ended));
    const RuntimeTerminal ended = *model.runtime().terminal(old);

    auto first = model.starter().startAgain(ended);
    await(model.starter().startAgain(ended));
    await(std::move(first));
    EXPECT_EQ(model.runtime().terminals().size(), 1);
    EXPECT_NE(model.navigation().selectedTerminal().value().address, old);
}

TEST_F(App, AStartedAgentIsShownAndItsProjectBecomesTheNextDefault)
{
    const QString repository = makeRepository("shop");
    writeInHome("shop/src/a", "");
    await(model.starter().startAgent({.argv = {"cat"}, .cwd = repository + "/src"}));
    EXPECT_EQ(model.tools().projects(), QStringList{repository});

    const auto shown = model.navigation().selection();
    model.actions().attempt(model.starter().startAgent({.argv = {"cat"}, .cwd = "/missing"}));
    ASSERT_TRUE(waitUntil([&] { return model.actions().notice.value().has_value(); }));
    EXPECT_EQ(model.navigation().selection(), shown);

    settings().newSessionMachine.setValue("far");
    model.starter().newSession();
    EXPECT_EQ(settings().newAgentFolder(), repository);
    EXPECT_EQ(settings().newSessionMachine(), "");
    EXPECT_EQ(model.navigation().mode(), Mode::newSession);

    model.tools().archiveProject(repository);
    EXPECT_EQ(model.starter().projects(model.runtime().agents(), {}).size(), 1) << "something still runs in it";
    EXPECT_TRUE(model.starter().projects({}, {}).isEmpty());
}

TEST_F(App, MapPathsLeadToPagesOrToSigningIn)
{
    EXPECT_EQ(MapPath::path(MapPath::Kind::terminal, "m-é/7"), "/local/terminal/m%2Dé%2F7");
    EXPECT_EQ(MapPath::local("local/terminal/m1%2F7/"), (MapPath::Local{MapPath::Kind::terminal, "m1/7"}));
    // Combining marks stay as they are, also after a character that is encoded.
    const QString marked = QString::fromUtf8("e\xCC\x81_\xE2\x83\x9D");
    EXPECT_EQ(MapPath::path(MapPath::Kind::session, marked),
              QString::fromUtf8("/local/session/e\xCC\x81%5F\xE2\x83\x9D"));
    EXPECT_EQ(MapPath::local(MapPath::path(MapPath::Kind::session, marked)),
              (MapPath::Local{MapPath::Kind::session, marked}));

    for (const char* path : {"/local/terminal/gone", "/local/run/abc", "/local/other/x"})
        model.navigation().open(QString(path));
    EXPECT_EQ(model.navigation().selection(), std::nullopt);
    EXPECT_EQ(model.navigation().signInFor.value(), std::nullopt);

    const Uuid id = Uuid::random();
    model.navigation().open(MapPath::path(MapPath::Kind::run, id.upper()));
    EXPECT_EQ(model.navigation().selection(), Selection::session(id));
    for (const QString& path :
         QStringList{"/local/terminal/%ZZ", "/local/terminal/x/y", "/town/agents/" + id.lower()}) {
        model.navigation().open(path);
        EXPECT_EQ(model.navigation().signInFor.value(), path);
    }
}

TEST(AppPages, ANewSelectionShowsItsPageExceptOnTheListsAndADraftOrComputerShowsTheirs)
{
    AppModel model;
    const std::set<Mode> lists{Mode::grid, Mode::worktrees, Mode::usage};
    for (int page = int(Mode::map); page <= int(Mode::usage); ++page) {
        const auto mode = Mode(page);
        model.navigation().setMode(mode);
        model.navigation().setSelection(Selection::project("/a/" + QString::number(page)));
        EXPECT_EQ(model.navigation().mode(), lists.contains(mode) ? mode : Mode::focus) << page;
        model.navigation().setMode(mode);
        model.navigation().setSelection(model.navigation().selection());
        model.navigation().setSelection(std::nullopt);
        EXPECT_EQ(model.navigation().mode(), mode) << page << ": the same selection again, or none, keeps the page";

        model.navigation().setRelayDraft(std::nullopt);
        model.navigation().setRunOn(std::nullopt);
        EXPECT_EQ(model.navigation().mode(), mode) << page;
        model.navigation().setRelayDraft(RelayDraft{.from = "s1"});
        EXPECT_EQ(model.navigation().mode(), Mode::relays) << page;
        model.navigation().setRunOn(cloud::Computer{.name = "box"});
        model.navigation().setMode(mode);
        model.navigation().setRunOn(model.navigation().runOn());
        EXPECT_EQ(model.navigation().mode(), Mode::runSession) << page;
    }
}

TEST(AppStage, ASignInThatTheKeyringGivesLateEndsTheWelcome)
{
    BackendWorld fixture;
    cloud::SupabaseClient earlier;
    await(earlier.signInWithPassword(StandInBackend::email, StandInBackend::password));

    fixture.bus.holdKeyring();
    cloud::SupabaseClient client;
    AppModel model(PrivateRuntime::quickOptions(), Updater::Options::running(), client);
    model.start();
    EXPECT_TRUE(waitUntil([&] { return model.welcome().stage.value() == WelcomeFlow::Stage::welcome; }));
    fixture.bus.releaseKeyring();
    EXPECT_TRUE(waitUntil([&] { return model.welcome().stage.value() == WelcomeFlow::Stage::app; }));
    EXPECT_TRUE(settings().onboardingCompletedAt());
}

// The clock moves on while a check is under way, as a slow one takes minutes of it.
TEST(AppPolls, TheUsageRefreshKeepsItsBeatHoweverLongACheckTakes)
{
    const PrivateRuntime runtime;
    BeatClock clock;
    AppModel model(PrivateRuntime::quickOptions(), Updater::Options::running(), cloud::SupabaseClient::shared(), clock);
    model.welcome().finish({}, std::nullopt);
    model.navigation().setActive(true);
    model.start();
    ASSERT_EQ(model.welcome().stage.value(), WelcomeFlow::Stage::app);
    ASSERT_TRUE(waitUntil([&] { return !model.tools().checkingUsage(); }));

    clock.advance(599s);
    EXPECT_FALSE(model.tools().checkingUsage());
    clock.advance(1s);
    EXPECT_TRUE(model.tools().checkingUsage());
    clock.advance(100s);
    ASSERT_TRUE(waitUntil([&] { return !model.tools().checkingUsage(); }));
    clock.advance(500s);
    EXPECT_TRUE(model.tools().checkingUsage());
    ASSERT_TRUE(waitUntil([&] { return !model.tools().checkingUsage(); }));

    model.navigation().setActive(false);
    clock.advance(600s);
    EXPECT_FALSE(model.tools().checkingUsage());
    model.stop();
}

// A refresh that outlasts the beat neither puts the next one off nor has another run beside it.
TEST(AppPolls, TheCloudRefreshKeepsItsBeatHoweverLongARefreshTakes)
{
    BackendWorld fixture;
    BeatClock clock;
    cloud::SupabaseClient client;
    AppModel model(PrivateRuntime::quickOptions(), Updater::Options::running(), client, clock);
    await(model.cloud().signIn(StandInBackend::email, StandInBackend::password));
    model.navigation().setActive(true);
    const auto passes = [&] { return fixture.backend.count("my_workspaces"); };
    // Each pass is known by the name that it brings for the last agent.
    int pass = 0;
    const auto nextPassBrings = [&] {
        const std::string name = "Dot " + std::to_string(++pass);
        fixture.backend.edit([&](nlohmann::json& world) { world["workspaces"].at(0)["agents"].at(4)["name"] = name; });
        return QString::fromStdString(name);
    };
    const auto ended = [&](const QString& name) {
        return waitUntil(
            [&] { return Lists::find(model.cloud().agents(), &cloud::CloudAgent::name, name).has_value(); });
    };

    // A refresh asked for while another is under way returns at once.
    const auto underWay = [&] { return model.cloud().refresh().isReady(); };

    QString brought = nextPassBrings();
    model.start();
    ASSERT_TRUE(ended(brought));
    const auto asked = passes();
    fixture.backend.hold("my_workspaces");
    brought = nextPassBrings();
    clock.advance(9s);
    settle();
    EXPECT_EQ(passes(), asked);
    clock.advance(1s);
    EXPECT_TRUE(underWay()) << "the beat at 10 s";
    ASSERT_TRUE(waitUntil([&] { return passes() == asked + 1; }));
    clock.advance(15s);
    settle();
    EXPECT_EQ(passes(), asked + 1) << "the beat at 20 s, while the refresh is under way";
    fixture.backend.release("my_workspaces");
    ASSERT_TRUE(ended(brought));
    brought = nextPassBrings();
    clock.advance(5s);
    EXPECT_TRUE(underWay()) << "the beat at 30 s";
    ASSERT_TRUE(ended(brought));
    EXPECT_EQ(passes(), asked + 2);

    // In the background only agents at work are asked after: Juniper is working, until she isn't.
    model.navigation().setActive(false);
    fixture.backend.edit([](nlohmann::json& world) { world["workspaces"].at(0)["agents"].at(0)["activity"] = "idle"; });
    brought = nextPassBrings();
    clock.advance(10s);
    EXPECT_TRUE(underWay()) << "the beat at 40 s";
    ASSERT_TRUE(ended(brought));
    ASSERT_FALSE(std::ranges::any_of(model.cloud().agents(), &cloud::CloudAgent::working));
    clock.advance(20s);
    settle();
    EXPECT_EQ(passes(), asked + 3);
    model.stop();
}

// The poll's clock stands still, and the model starts before the sign-in, whose pass is then the last under way: only
// the user's return to the window asks the workspace again.
TEST(AppPolls, TheUserWhoComesBackToTheWindowSeesTheWorkspaceAsItIsNow)
{
    BackendWorld fixture;
    BeatClock clock;
    cloud::SupabaseClient client;
    AppModel model(PrivateRuntime::quickOptions(), Updater::Options::running(), client, clock);
    model.start();
    await(model.cloud().signIn(StandInBackend::email, StandInBackend::password));
    settle();
    const auto passes = [&] { return fixture.backend.count("my_workspaces"); };
    const auto asked = passes();

    model.navigation().setActive(false);
    settle();
    EXPECT_EQ(passes(), asked);
    model.navigation().setActive(true);
    EXPECT_TRUE(waitUntil([&] { return passes() == asked + 1; }));
    model.stop();
}

// A beat that falls while a check is under way starts the next check as that one ends, never a second beside it.
TEST(AppPolls, ABeatDuringASlowCheckStartsTheNextAfterIt)
{
    const PrivateRuntime runtime;
    const QString go = inHome("go");
    const QString runs = inHome("runs");
    scriptProgram("claude",
                  QString(R"([ "$1" = auth ] && echo '{}' && exit
echo >> '%1'
while [ ! -e '%2' ]; do sleep 0.05; done
echo 'Current session: 12%% used')")
                      .arg(runs, go)
                      .toUtf8());
    const auto checks = [&] { return Files::read(runs).value_or(QByteArray()).count('\n'); };
    writeInHome("go", {});
    BeatClock clock;
    AppModel model(PrivateRuntime::quickOptions(), Updater::Options::running(), cloud::SupabaseClient::shared(), clock);
    model.welcome().finish({}, std::nullopt);
    model.navigation().setActive(true);
    model.start();
    ASSERT_TRUE(waitUntil([&] { return checks() == 1 && !model.tools().checkingUsage(); }));

    Files::remove(go);
    clock.advance(600s);
    ASSERT_TRUE(waitUntil([&] { return checks() == 2; }));
    clock.advance(600s); // while that check waits
    writeInHome("go", {});
    EXPECT_TRUE(waitUntil([&] { return checks() == 3; })) << checks();
    ASSERT_TRUE(waitUntil([&] { return !model.tools().checkingUsage(); }));
    EXPECT_EQ(checks(), 3);
    model.stop();
}

TEST(AppStage, AFreshHomeIsWelcomedOnce)
{
    const PrivateRuntime runtime;
    {
        AppModel model(PrivateRuntime::quickOptions());
        EXPECT_EQ(model.welcome().stage.value(), WelcomeFlow::Stage::pending);
        model.start();
        ASSERT_TRUE(waitUntil([&] { return model.welcome().stage.value() == WelcomeFlow::Stage::welcome; }));
        model.welcome().finish({}, "codex");
        EXPECT_EQ(settings().newAgentTool(), "codex");
        EXPECT_EQ(model.navigation().mode(), Mode::newSession);
    }
    EXPECT_EQ(AppModel().welcome().stage.value(), WelcomeFlow::Stage::app);

    // Any value of the key says it was done, also one that isn't a date.
    Files::write(Preferences::path(), R"({"OnboardingCompletedAt": true})");
    Preferences::shared().reload();
    EXPECT_EQ(AppModel().welcome().stage.value(), WelcomeFlow::Stage::app);
}

// Codex started outside the window is listed by the message script, and reached, by the name that the window shows
// for it, and not by its folder's.
TEST(RealNames, TheMessageScriptListsAnOutsideCodexByItsNameInTheWindow)
{
    WITH_REAL_AGENTS();
    AppFixture app;
    LocalSessionStore& local = app.model.local();
    local.connect();
    ASSERT_TRUE(waitUntil([&] { return !local.codexPending().isEmpty(); }, 40s));
    await(local.approveCodexHooks());
    const QString script = Messages::installScript();
    TerminalProcess codex("cd ~/project && TERM=xterm-256color exec codex 'Tell me about the build'");
    std::optional<ClaudeSession> session;
    ASSERT_TRUE(waitUntil(
        [&] {
            await(local.poll());
            session = Lists::find(local.sessions(), &ClaudeSession::tool, u"codex");
            // The window names it by its first prompt once it has read it, and by its folder until then.
            return session && session->status == ClaudeSession::Status::idle
                && app.model.tools().title(*session) != "project";
        },
        90s))
        << codex.output().right(1000).toStdString();
    const QString title = app.model.tools().title(*session);
    const auto listed = [&] { return Subprocess::run("/bin/sh", {script, "agents"}).stdout; };
    EXPECT_TRUE(waitUntil([&] { return listed().contains(title); }, 10s)) << listed().toStdString();
    const auto sent = Subprocess::run("/bin/sh", {script, "send", title, "Hello"});
    EXPECT_EQ(sent.status, 0) << sent.stderr.toStdString();
    ASSERT_EQ(Messages::log(1).size(), 1);
    EXPECT_EQ(Messages::log(1).first().toName, title);
}

// Any program can write a record that names the real agent in our terminal as another session; moving that session
// stops nothing.
TEST(RealMoves, ARecordThatNamesOurAgentAsAnotherSessionStopsNothing)
{
    WITH_REAL_AGENTS();
    AppFixture app;
    AppModel& model = app.model;
    await(model.starter().startAgent({.argv = {"claude"}, .cwd = inHome("project")}));
    const QString address = model.navigation().selectedTerminal().value().address;
    std::optional<ClaudeSession> own;
    const auto hosted = [&] {
        await(model.local().poll());
        own = Lists::first(model.local().sessions(), [&](const ClaudeSession& session) {
            return SessionControl::runtimeTerminal(session, model.runtime().session()) == address;
        });
        return own && model.runtime().host(own->sessionID);
    };
    ASSERT_TRUE(waitUntil(hosted, 90s)) << await(model.runtime().read(address)).toStdString();

    ClaudeSession forged = *own;
    forged.sessionID = "0e6b6a4c-1d1f-4c55-9d0a-4f4d2c1a7b9e";
    forged.name = "Forged";
    const QJsonObject record{
        {"pid", forged.pid}, {"sessionId", forged.sessionID}, {"name", "Forged"},     {"cwd", *forged.cwd},
        {"status", "idle"},  {"entrypoint", "cli"},           {"kind", "interactive"}};
    Files::write(ClaudeSessions::directory() + "/forged.json", Json::compact(record));
    await(model.local().poll());
    EXPECT_EQ(model.local().session(forged.sessionID), std::nullopt);

    const QString why = failureOf(model.starter().moveHere(forged));
    EXPECT_TRUE(why.startsWith("Couldn't stop ")) << why.toStdString();
    EXPECT_TRUE(why.endsWith(": the process that it names runs in a terminal of Lumvane's as another session, so it "
                             "was left running."))
        << why.toStdString();
    EXPECT_TRUE(Processes::isAlive(own->pid));
    EXPECT_TRUE(model.runtime().terminal(address).value().live());
    EXPECT_EQ(model.runtime().host(own->sessionID).value().address, address);
    EXPECT_EQ(model.runtime().agents().size(), 1);
}

// A Codex started again resumes its conversation, but tells its hooks of it only at its first turn: until then the
// message script still lists it and reaches it, by the name that the window keeps for it.
TEST(RealNames, ACodexStartedAgainStaysReachableBeforeItsFirstTurn)
{
    WITH_REAL_AGENTS();
    AppFixture app;
    LocalSessionStore& local = app.model.local();
    local.connect();
    ASSERT_TRUE(waitUntil([&] { return !local.codexPending().isEmpty(); }, 40s));
    await(local.approveCodexHooks());
    const QString script = Messages::installScript();
    RuntimeStore& runtime = app.model.runtime();
    const QString first = await(runtime.start({.argv = {"codex"}, .task = "hello", .cwd = inHome("project")}));
    std::optional<ClaudeSession> session;
    const auto listedInWindow = [&] {
        await(local.poll());
        session = Lists::find(local.sessions(), &ClaudeSession::tool, u"codex");
        return session && session->status == ClaudeSession::Status::idle && runtime.host(session->sessionID);
    };
    ASSERT_TRUE(waitUntil(listedInWindow, 90s));
    const QString id = session->sessionID;
    const QString title = app.model.tools().title(*session);

    await(runtime.stop(first));
    ASSERT_TRUE(waitUntil([&] { return runtime.terminal(first) && !runtime.terminal(first)->live(); }, 30s));
    await(app.model.starter().startAgain(*runtime.terminal(first)));
    const QString again = app.model.navigation().selection().value_or(Selection()).key;
    ASSERT_NE(again, first);
    ASSERT_TRUE(waitUntil([&] { return await(runtime.read(again)).contains("GPT-6.3-Astra default"); }, 60s));

    ASSERT_TRUE(waitUntil([&] { return listedInWindow() && session->sessionID == id; }, 30s));
    EXPECT_EQ(app.model.tools().title(*session), title);
    const auto listed = [&] { return Subprocess::run("/bin/sh", {script, "agents"}).stdout; };
    EXPECT_TRUE(waitUntil([&] { return listed().contains(Strings::prefix(id, 8)); }, 10s)) << listed().toStdString();
    const auto sent = Subprocess::run("/bin/sh", {script, "send", title, "Hello"});
    EXPECT_EQ(sent.status, 0) << sent.stderr.toStdString();
}

} // namespace
} // namespace lumvane::test
