/*
 * Checks what the store knows of coding tools and past work: installed state, newest versions,
 * plan usage, projects, sessions and titles. Scripts stand in for the tools, a local backend for
 * the npm registry, and JSON lines in the home folder for conversations. Refreshes are awaited as
 * futures, and held scripts or requests fix the order in which overlapping ones end. Settings
 * outlast a store, so some tests write with one store and read with another.
 */
#include "app/tools/ToolsStore.h"

#include "base/BuildSettings.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/LumvaneHome.h"
#include "base/Settings.h"
#include "base/ThreadRule.h"
#include "base/Watch.h"
#include "support/BusyWorkers.h"
#include "support/PrivateRuntime.h"
#include "support/StandInBackend.h"
#include "support/Test.h"

#include <QLocalServer>

namespace lumvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Status = CodingAgent::Status;

QStringList ids(const auto& items)
{
    return Lists::mapped(items, [](const auto& item) { return item.id; });
}

PastSession past(const QString& id, const QString& folder, int minutesAgo = 0)
{
    return {id, "claude", "Title of " + id, folder, Dates::now().addSecs(-60 * minutesAgo), {}};
}

void writeConversation(const QString& id, const QString& folder)
{
    const QJsonObject line{
        {"type", "user"}, {"cwd", folder}, {"entrypoint", "cli"}, {"sessionId", id}, {"lastPrompt", "Mend the roof"}};
    writeInHome(".claude/projects/" + Paths::lastComponent(folder) + u'/' + id + ".jsonl", Json::compact(line) + '\n');
}

TEST(ToolsStore, SortsTheToolsByStateAndTellsOnlyOfChanges)
{
    scriptProgram("claude", R"([ "$1" = --version ] && echo 1.2.9 || echo '{"loggedIn": false}')");
    scriptProgram("codex", "echo 'Logged in using ChatGPT'");
    ToolsStore tools;
    EXPECT_THAT(tools.available(), IsEmpty());

    QObject owner;
    int redraws = 0;
    // Counts only runs with states to show, so one on the empty store adds 0. The second round
    // reads the same as the first and must not notify, so the sum stays 1.
    watch(&owner, [&] { redraws += !tools.states().isEmpty(); });
    for (int round = 0; round < 2; ++round) {
        await(tools.refresh());
        settle();
    }
    EXPECT_EQ(redraws, 1);
    EXPECT_THAT(ids(tools.found()), ElementsAre("codex", "claude"));
    EXPECT_THAT(ids(tools.ready()), ElementsAre("codex"));
    EXPECT_EQ(tools.available().size(), CodingAgent::all().size() - 2);
    EXPECT_EQ(tools.states()["claude"].version, "1.2.9");

    EXPECT_THAT(tools.needsCommandLine(), IsEmpty());
    // This folder without the agy command is what makes agy need its command line.
    Files::makeFolder(inHome(".gemini/antigravity"));
    await(tools.refresh());
    EXPECT_THAT(ids(tools.needsCommandLine()), ElementsAre("agy"));
}

TEST(ToolsStore, AsksAllToolsAtOnce)
{
    // Each names its version only when ten have been asked for theirs.
    const auto asked = CodingAgent::all().first(10);
    Files::makeFolder(inHome("asked"));
    for (const CodingAgent& tool : asked) {
        // A barrier: each version check leaves a file named after its process and waits for ten.
        // Asked one after another, the first would wait for files that never come. The 10 in the
        // script must match first(10).
        scriptProgram(tool.id, R"([ "$1" = --version ] || exit; touch ~/asked/$$
                                  until [ $(ls ~/asked | wc -l) -ge 10 ]; do sleep 0.05; done; echo 1.0.0)");
    }
    ToolsStore tools;
    await(tools.refresh());
    for (const CodingAgent& tool : asked)
        EXPECT_EQ(tools.states()[tool.id].version, "1.0.0") << tool.id;
}

// A refresh that began before a tool was installed and ends after a later one found it leaves the tool found.
TEST(ToolsStore, ARefreshThatEndsAfterALaterOneLeavesItsReading)
{
    // The first refresh's reading is held until the later one has ended.
    scriptProgram("claude", R"(mkdir ~/held 2>/dev/null && until [ -e ~/go ]; do sleep 0.02; done; echo 1.0.0)");
    ToolsStore tools;
    // mkdir in the script succeeds for one caller, so this refresh is held until ~/go is there and
    // the next one passes.
    auto earlier = tools.refresh();
    ASSERT_TRUE(waitUntil([] { return Files::exists(inHome("held")); }));
    scriptProgram("codex", "echo 'Logged in using ChatGPT'");
    await(tools.refresh());
    ASSERT_THAT(ids(tools.ready()), testing::Contains("codex"));

    Files::write(inHome("go"), "");
    await(std::move(earlier));
    EXPECT_THAT(ids(tools.ready()), testing::Contains("codex"));
}

TEST(ToolsStore, AsksTheRuntimeWhatTheAgentsMayDo)
{
    const PrivateRuntime runtime;
    const QString helper = buildPath("Lumvane/bin/lumvane-permissions");
    auto environment = processEnvironment();
    environment.remove("DISPLAY");
    environment["WAYLAND_DISPLAY"] = "display";
    QLocalServer compositor;
    // A Wayland display name without a slash is a socket in XDG_RUNTIME_DIR, so one that listens
    // there stands in for the compositor.
    ASSERT_TRUE(compositor.listen(environment["XDG_RUNTIME_DIR"] + "/display"));

    const ToolsStore tools;
    EXPECT_EQ(await(tools.permissions(environment, helper)), (AgentPermissions{true, true}));
    // Without the helper nothing is known, which is nullopt; without a display the answer is known
    // and is the default value.
    EXPECT_EQ(await(tools.permissions(environment, inHome("no-helper"))), std::nullopt);
    environment.remove("WAYLAND_DISPLAY");
    EXPECT_EQ(await(tools.permissions(environment, helper)), AgentPermissions{});
}

TEST(ToolsStore, LooksUpTheNewestVersionsAtEveryRefreshUntilOneIsKnown)
{
    if (*BuildSettings::npmRegistry)
        GTEST_SKIP() << "This build names its own registry.";
    StandInBackend registry;
    const QString first = "-/package/@anthropic-ai/claude-code/dist-tags";
    const QString tags = "-/package/@openai/codex/dist-tags";
    const QString last = "-/package/@earendil-works/pi-coding-agent/dist-tags";
    scriptProgram("npm", "echo " + registry.url().toEncoded());
    scriptProgram("codex", "echo 0.4.0");
    registry.answer(tags, 200, R"({"latest": "0.10.0"})");
    registry.hold(tags);
    ToolsStore tools;
    await(tools.refresh());
    ASSERT_TRUE(waitUntil([&] { return registry.count(tags) == 1; }));
    registry.hold(first);
    await(tools.refresh()); // while the first lookup still waits
    ASSERT_TRUE(waitUntil([&] { return registry.count(first) == 2; }));

    registry.release(tags);
    // 0.4.0 is behind 0.10.0 because the parts compare as numbers, 4 < 10; as text it would be the
    // other way round.
    ASSERT_TRUE(waitUntil([&] { return tools.states()["codex"].outdated(); }));
    registry.answer(tags, 503, R"({"message": "The service is down."})");
    registry.release(first); // the second lookup can't get the version that the first found
    ASSERT_TRUE(waitUntil([&] { return registry.count(last) == 2; }));

    await(tools.refresh());
    await(tools.refresh());
    EXPECT_EQ(tools.states()["codex"].newest, "0.10.0");
    EXPECT_TRUE(tools.states()["codex"].outdated());
    // One request for each of the two overlapping lookups; the two refreshes above add none, as a
    // version is known.
    EXPECT_EQ(registry.count(tags), 2);
}

TEST(ToolsStore, LooksUpTheNewestVersionsAgainWhileNoneIsKnown)
{
    if (*BuildSettings::npmRegistry)
        GTEST_SKIP() << "This build names its own registry.";
    StandInBackend registry;
    const QString tags = "-/package/@openai/codex/dist-tags";
    const QString last = "-/package/@earendil-works/pi-coding-agent/dist-tags";
    scriptProgram("npm", "echo " + registry.url().toEncoded());
    scriptProgram("codex", "echo 0.4.0");
    registry.answer(tags, 503, R"({"message": "The service is down."})");
    ToolsStore tools;
    await(tools.refresh());
    // The lookup has reached its last package, so the answer can be changed without that run
    // seeing it.
    ASSERT_TRUE(waitUntil([&] { return registry.count(last) == 1; }));

    registry.answer(tags, 200, R"({"latest": "0.10.0"})");
    await(tools.refresh());
    ASSERT_TRUE(waitUntil([&] { return tools.states()["codex"].outdated(); }));
    await(tools.refresh());
    EXPECT_EQ(registry.count(tags), 2);
}

TEST(ToolsStore, OnlyAnInstalledToolWithALowerVersionIsOutdated)
{
    // A tool that still needs a sign-in is installed, so it counts. 1.2.9 is below 1.2.10 by
    // number, 9 < 10. With an equal version, an unknown one or a missing tool, nothing is
    // outdated.
    EXPECT_TRUE((ToolsStore::State{Status::signIn, "1.2.9", "1.2.10"}.outdated()));
    EXPECT_FALSE((ToolsStore::State{Status::ready, "1.2.10", "1.2.10"}.outdated()));
    EXPECT_FALSE((ToolsStore::State{Status::ready, {}, "1.2.10"}.outdated()));
    EXPECT_FALSE((ToolsStore::State{Status::missing, "1.2.9", "1.2.10"}.outdated()));
}

TEST(ToolsStore, KeepsTheLastUsageOfAToolThatCannotBeRead)
{
    scriptProgram("claude", R"(stat -c %a . >>~/runs
        [ "$1" = auth ] && echo '{"subscriptionType":"pro"}' || echo 'Current session: 12% used'; exit 3)");
    // Answers with one JSON object a line. The second object comes in two writes, so the reader
    // has to join them, and cat keeps the process there until its input is closed. resetsAt is 60
    // s after the epoch, so the 90% belong to a window long past.
    Files::write(inHome(".local/bin/codex"), R"(#!/bin/sh
        read -r _; echo '{"id":1}'; printf '%s' '{"id":2,"result":{"rateLimits":{"planType":"plus",'
        echo '"primary":{"usedPercent":90,"windowDurationMins":300,"resetsAt":60}}}}'; cat)",
                 0755);
    ToolsStore tools;
    EXPECT_FALSE(tools.fullest());

    auto reading = tools.refreshUsage();
    EXPECT_TRUE(tools.checkingUsage());
    // Asking during a reading starts no other: the future is ready at once, and ~/runs holds two
    // lines, one for the plan and one for the usage, both from a folder with mode 700. The
    // script's exit status of 3 doesn't spoil its output.
    EXPECT_TRUE(tools.refreshUsage().isReady());
    await(std::move(reading));
    EXPECT_FALSE(tools.checkingUsage());
    EXPECT_EQ(Files::read(inHome("runs")), "700\n700\n");
    EXPECT_EQ(tools.usageUnread(), QSet<QString>{"agy"});
    EXPECT_EQ(tools.plans()["codex"], "ChatGPT Plus");
    EXPECT_EQ(tools.fullest(), 12); // Codex's window has reset

    scriptProgram("claude", "exit 1");
    await(tools.refreshUsage());
    EXPECT_EQ(tools.usageUnread(), QSet<QString>({"agy", "claude"}));
    EXPECT_EQ(tools.plans()["claude"], "Claude Pro");
    // A new store reads the history from disk. It holds one entry, so the failed reading added
    // none.
    EXPECT_EQ(ToolsStore().usageHistory().of("claude", tools.usage()["claude"].at(0)).size(), 1);
}

// A page that shows the reading finds it in the history file already.
TEST(ToolsStore, SavesTheHistoryBeforeItShowsTheReading)
{
    scriptProgram("claude", R"([ "$1" = auth ] && echo '{}' || echo 'Current session: 12% used')");
    ToolsStore tools;
    QProperty<bool> shown([&] { return !tools.usage().isEmpty(); });
    // Stays empty if the notifier never runs, which the last check tells from a file that came too
    // late.
    std::optional<bool> savedFirst;
    // The notifier object has to be kept, as destroying it ends the notification.
    const QPropertyNotifier notifier = shown.addNotifier([&] {
        // The test looks at the disk in the very moment that the store publishes.
        const WaitingAllowed looking("a test's own look at the disk");
        savedFirst = Files::exists(LumvaneHome::path("plan-usage.json"));
    });
    await(tools.refreshUsage());
    EXPECT_TRUE(shown.value());
    EXPECT_EQ(savedFirst, true);
}

TEST(ToolsStore, ImportsAddsAndArchivesProjects)
{
    settings().projects.setValue({"/c", "/a"});
    settings().archivedProjects.setValue({"/b", "/d"});
    ToolsStore tools;
    // Session 2 lies in a worktree below /a and belongs to that project. The second import brings
    // 1 from 9 minutes ago to 1 and keeps 2, so newest first they are 1 (1 min), 2 (3 min) and 3
    // (5 min). Importing /b takes it out of the archive.
    tools.importProjects({{.path = "/a", .sessions = {past("1", "/a", 9), past("2", "/a/.claude/worktrees/x", 3)}},
                          {.path = "/b", .sessions = {past("3", "/b", 5)}}});
    tools.importProjects({{.path = "/a", .sessions = {past("1", "/a", 1)}}});
    EXPECT_THAT(tools.projects(), ElementsAre("/a", "/b", "/c"));
    EXPECT_THAT(ids(tools.sessions()), ElementsAre("1", "2", "3"));

    tools.archiveProject("/a");
    EXPECT_THAT(ids(tools.sessions()), ElementsAre("3"));
    EXPECT_THAT(tools.archivedProjects(), ElementsAre("/a", "/d"));

    // /d comes out of the archive to the front, the empty path is ignored, and /c, known already,
    // keeps its place.
    for (const char* path : {"/d", "", "/c"})
        tools.addProject(path);
    tools.archive(past("z", "/b"));
    tools.archive(past("y", "/b"));
    Preferences::shared().reload();
    EXPECT_THAT(tools.projects(), ElementsAre("/d", "/b", "/c"));
    EXPECT_THAT(tools.archivedProjects(), ElementsAre("/a"));
    EXPECT_THAT(settings().archivedSessions(), ElementsAre("y", "z"));
}

TEST(ToolsStore, WritesTheArchivedSessionsInCodePointOrder)
{
    ToolsStore tools;
    // QString compares UTF-16 units, where the four-byte character is a surrogate pair that sorts
    // below the three-byte one. Code point order puts it last.
    for (const char* id : {"\xF0\x9F\x98\x80", "\xEF\xBC\xA1", "b"})
        tools.archive(past(QString::fromUtf8(id), "/b"));
    EXPECT_THAT(settings().archivedSessions(),
                ElementsAre("b", QString::fromUtf8("\xEF\xBC\xA1"), QString::fromUtf8("\xF0\x9F\x98\x80")));
}

// What is known when the scan begins is what it leaves out.
TEST(ToolsStore, FindsTheProjectsThatWereNewWhenTheScanBegan)
{
    const QString work = makeRepository("work");
    const QString other = makeRepository("other");
    writeConversation("1", work);
    writeConversation("2", other);
    ToolsStore tools;
    tools.addProject(work);
    auto scan = tools.findNewProjects();
    tools.addProject(other);
    EXPECT_EQ(Lists::mapped(await(std::move(scan)), &FoundProject::path), QStringList{other});
}

// Started from the desktop, the application lacks what the user's shell profile sets.
TEST(ToolsStore, FindsConversationsWhereTheLoginShellSaysTheyAre)
{
    const QString work = makeRepository("work");
    writeInHome(".profile", "export PI_CODING_AGENT_DIR=\"$HOME/pi\"\n");
    const QJsonObject header{{"type", "session"}, {"id", "p1"}, {"cwd", work}};
    writeInHome("pi/sessions/one.jsonl", Json::compact(header) + '\n');
    ToolsStore tools;
    EXPECT_EQ(Lists::mapped(await(tools.findNewProjects()), &FoundProject::path), QStringList{work});

    // The frequent rescan of known projects doesn't start a login shell for it: it reads where this process says.
    tools.importProjects({{.path = work}});
    await(tools.refreshSessions());
    EXPECT_THAT(tools.sessions(), IsEmpty());
    // Now this process has the variable too, and the rescan finds the session. It is unset again
    // so that it doesn't reach later tests.
    qputenv("PI_CODING_AGENT_DIR", inHome("pi").toUtf8());
    await(tools.refreshSessions());
    qunsetenv("PI_CODING_AGENT_DIR");
    EXPECT_THAT(Lists::mapped(tools.sessions(), &PastSession::id), testing::ElementsAre("p1"));
}

TEST(ToolsStore, LocatesAFoldersProject)
{
    const QString repository = makeRepository("work");
    Files::makeFolder(repository + "/src");
    ToolsStore tools;
    // A folder not yet looked up stands for itself; once located, one outside a repository has no
    // project.
    EXPECT_EQ(tools.project("/usr"), "/usr");
    await(tools.locate({repository + "/src", "/usr"}));
    EXPECT_EQ(tools.project(repository + "/src"), repository);
    EXPECT_EQ(tools.project("/usr"), std::nullopt);
}

TEST(ToolsStore, ReadsTheHistoryOnlyAfterAnImportAndOnlyForItsProjects)
{
    const QString work = makeRepository("work");
    writeConversation("1", work);
    writeConversation("other", makeRepository("other"));
    // The project is known, but adding isn't importing, so the first refresh below reads nothing.
    ToolsStore().addProject(work);

    QDateTime now = Dates::now();
    ToolsStore tools([&] { return now; });
    await(tools.refreshSessions());
    EXPECT_THAT(tools.sessions(), IsEmpty());

    tools.importProjects({{.path = work}});
    const auto countAfterChange = [&](int seconds) {
        now = now.addSecs(seconds);
        tools.sessionsChanged();
        // First the read ends in the background, then settle() lets its result reach the store.
        finishBackgroundWork();
        settle();
        return tools.sessions().size();
    };
    EXPECT_EQ(countAfterChange(0), 1);
    writeConversation("2", work);
    // The last read was at 0 s. At 60 s the new conversation isn't read yet, at 61 s it is.
    EXPECT_EQ(countAfterChange(60), 1);
    EXPECT_EQ(countAfterChange(1), 2);

    auto scan = tools.refreshSessions();
    // Archived while the scan runs, the project's sessions must not come back with its result.
    tools.archiveProject(work);
    await(std::move(scan));
    EXPECT_THAT(tools.sessions(), IsEmpty());
}

// On a loaded machine the shared workers can be taken for minutes by child processes and folder sizes.
TEST(ToolsStore, ReadsTheHistoryWhileTheSharedWorkersAreTaken)
{
    const QString work = makeRepository("work");
    const QString other = makeRepository("other");
    writeConversation("1", work);
    writeConversation("2", other);
    ToolsStore tools;
    tools.importProjects({{.path = work}});
    // Keeps the shared workers taken until the test ends, so both reads below have to run
    // elsewhere.
    const BusyWorkers busy;
    await(tools.refreshSessions());
    EXPECT_THAT(ids(tools.sessions()), ElementsAre("1"));
    EXPECT_EQ(Lists::mapped(await(tools.findNewProjects()), &FoundProject::path), QStringList{other});
}

TEST(ToolsStore, ANameFollowsItsConversationThroughARestartAndAResume)
{
    ToolsStore().rename("c1", "  Roof \n");
    Preferences::shared().reload();

    ToolsStore tools;
    tools.importProjects({{.path = "/a", .sessions = {past("c1", "/a")}}});
    const RuntimeTerminal resumed{.address = "t1",
                                  .name = "claude-2",
                                  .argv = QStringList{"claude"},
                                  .labels = {{{"lumvane.argv", R"(["claude","--resume","c1"])"}}}};
    // Three ways to the same conversation: its saved session, its ID, and the --resume argument in
    // the terminal's label. A blank name takes the given one away, and all three fall back to the
    // session's own title, which for the terminal goes ahead of its name "claude-2".
    const auto titles = [&] {
        return QStringList{tools.title(past("c1", "/a")), tools.title(ClaudeSession{.sessionID = "c1"}),
                           tools.title(resumed)};
    };
    EXPECT_THAT(titles(), testing::Each("Roof"));
    tools.rename("c1", " \n");
    EXPECT_THAT(titles(), testing::Each("Title of c1"));
}

TEST(ToolsStore, TitlesATerminalByTheBestThatIsKnown)
{
    ToolsStore tools;
    RuntimeTerminal terminal{.address = "t7", .argv = QStringList{"claude"}, .createdMs = 1'700'000'000'250.9};
    // The fraction of the creation time is cut, not rounded: 250.9 gives 250.
    EXPECT_EQ(ToolsStore::key(terminal), "t7@1700000000250");
    // From here the title climbs from least to best: the address, the task, the terminal's name,
    // and then what the user called it.
    EXPECT_EQ(tools.title(terminal), "t7");
    terminal.labels = {{{"lumvane.task", "Mend it"}}};
    EXPECT_EQ(tools.title(terminal), "Mend it");
    terminal.name = "builder";
    EXPECT_EQ(tools.title(terminal), "builder");

    tools.rename(ToolsStore::key(terminal), "Early");
    // The conversation becomes known after the terminal was renamed. The name holds, and a rename
    // by the terminal's key still replaces it.
    terminal.labels->insert("lumvane.session", "c1");
    EXPECT_EQ(tools.title(terminal), "Early");
    tools.rename(ToolsStore::key(terminal), "Late");
    EXPECT_EQ(tools.title(terminal), "Late");
}

TEST(ToolsStoreNames, ATerminalStartedAgainKeepsTheNameThatTheUserGaveTheOldOne)
{
    ToolsStore tools;
    const RuntimeTerminal old{.address = "t1", .name = "claude-2", .argv = QStringList{"claude"}, .createdMs = 1};
    RuntimeTerminal again{.address = "t2", .name = "claude", .argv = QStringList{"claude"}, .createdMs = 2};
    // The old terminal has a name of its own but none from the user, so nothing is carried over.
    tools.keepName(old, again);
    EXPECT_EQ(tools.title(again), "claude");

    tools.rename(ToolsStore::key(old), "ask"); // before its conversation was known
    tools.keepName(old, again);
    EXPECT_EQ(tools.title(again), "ask");
    // In a new conversation the name stays, and one that the conversation has of its own wins.
    again.labels = {{{"lumvane.session", "c2"}}};
    EXPECT_EQ(tools.title(again), "ask");
    tools.rename("c2", "Mine");
    tools.keepName(old, again);
    EXPECT_EQ(tools.title(again), "Mine");
}

TEST(ToolsStore, TellsATerminalThatEndedForWantOfItsTool)
{
    // 127 is a shell's status for a command not found, but here the installed tool gives it
    // itself.
    scriptProgram("codex", "exit 127");
    const auto ended = [](const QString& address, const QString& tool, qint64 status) {
        return RuntimeTerminal{.address = address,
                               .state = RuntimeTerminal::State::finished,
                               .labels = RuntimeTerminal::Labels{{"lumvane.tool", tool}},
                               .exitCode = status};
    };
    RuntimeTerminal live = ended("t5", "claude", 127);
    live.state = RuntimeTerminal::State::live;
    // Claude isn't scripted here, so it counts as missing. An address with a slash is on another
    // computer, and its end isn't put down to a tool missing on this one.
    const QList<std::tuple<QString, RuntimeTerminal, bool>> cases{
        {"missing", ended("t1", "claude", 127), true},
        {"missing and outside the catalog", ended("t2", "aider", 127), true},
        // Found where the login shell looks: the status is the tool's own.
        {"installed", ended("t3", "codex", 127), false},
        {"another status", ended("t4", "claude", 1), false},
        {"still live", live, false},
        {"on another computer", ended("studio/t6", "claude", 127), false},
    };
    const ToolsStore tools;
    for (const auto& [name, terminal, missing] : cases)
        EXPECT_EQ(await(tools.endedForWantOfTool(terminal)), missing) << name;
}

} // namespace
} // namespace lumvane::test
