/*
 * Checks how a table of processes becomes agents, local servers and load per folder, and how
 * containers are read from Docker's text output. Most tests build on one invented process table
 * whose sums can be traced by hand; others start real processes and compare the result with the
 * kernel's figures. Finding and measuring are separate steps: a pass first yields agents and
 * servers, and measure then fills in memory and processor use for the processes that matter.
 * Passes are shared between callers, so the tests that count them compare differences.
 */
#include "core/resources/LocalUsage.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Regex.h"
#include "core/resources/MacPressure.h"
#include "support/RealAgents.h"
#include "support/ScriptedDocker.h"
#include "support/TerminalProcess.h"
#include "support/Test.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace lumvane::test {
namespace {

using testing::ElementsAre;

// Memory doubles from row to row, so a sum tells which rows it holds.
LocalUsage busyComputer()
{
    // Each row gives parent, bytes, processor share, path and directory. 40 and 41 name each other
    // as parent, so a walk up the tree must notice the loop or it would never end.
    const QMap<LocalUsage::Pid, LocalUsage::Row> rows{
        {1, {0, 1, 0, "/sbin/init", "/"}},        {10, {1, 2, 0, "bash", "/home", true}},
        {11, {10, 4, 1, "/opt/claude", "/shop"}}, {12, {11, 8, 2, "claude", "/blog"}},
        {13, {12, 16, 4, "npm", "/shop/web"}},    {14, {13, 32, 8, "node", "/shop/web"}},
        {15, {13, 64, 16, "node", "/shop/api"}},  {20, {10, 128, 32, "node", "/blog"}},
        {21, {10, 256, 0, "python3", "/tmp"}},    {30, {1, 512, 0, "/usr/bin/redis-server"}},
        {40, {41, 1024, 0, "ring", "/blog"}},     {41, {40, 2048, 0, "ring"}},
    };
    // Process 99 has a port but no row, so no server may come of it. The names given for 20 and 21
    // are what the caller knows of them; "python" is no agent, so 21 stays a plain server.
    return LocalUsage::make(
        rows, {{20, "codex"}, {21, "python"}},
        {{11, {9000}}, {13, {3001}}, {14, {3000, 3001}}, {15, {4000}}, {21, {80}}, {30, {6379}}, {99, {1}}},
        {{13, "node /shop/.bin/vite"}, {15, "node a b c postgres"}}, {});
}

TEST(LocalUsage, FindsOutermostAgentsAndGroupsServers)
{
    const LocalUsage usage = busyComputer();
    // Process 12 is also claude but runs beneath 11, so it is not listed by itself; its memory
    // counts in 4 + 8 + 16 + 32 + 64 = 124.
    EXPECT_THAT(usage.agents,
                ElementsAre(AgentProcess{20, "codex", 128, "/blog"}, AgentProcess{11, "claude", 124, "/shop"}));
    // 14 listens beneath 13 in the same folder, so the two are one server with their ports merged.
    // 15 runs beneath 13 as well but in another folder: it is listed separately, while its 64
    // still counts in 16 + 32 + 64 = 112. The list runs by lowest port.
    EXPECT_THAT(usage.servers,
                ElementsAre(LocalServer{21, "python3", {80}, 256, "/tmp"},
                            LocalServer{13, "Vite", {3000, 3001}, 112, "/shop/web", 11},
                            LocalServer{15, "node", {4000}, 64, "/shop/api", 11},
                            LocalServer{30, "redis-server", {6379}, 512, {}, {}, true}));
}

TEST(LocalUsage, ChargesEachProcessToOneFolder)
{
    const LocalUsage usage = busyComputer();
    // /shop gets 11 to 14, so 4 + 8 + 16 + 32 = 60 bytes, including 12, which works in /blog but
    // was started by the agent in /shop. 15 goes to the inner folder alone. /blog gets 20 and the
    // ring, 128 + 1024 + 2048 = 3200, though 41 has no directory of its own. /shop/w gets no
    // entry, because /shop/web only begins with the same letters.
    const QMap<QString, Load> expected{{"/shop", {15, 60}}, {"/shop/api", {16, 64}}, {"/blog", {32, 3200}}};
    EXPECT_EQ(usage.load({"/shop", "/shop/api", "/shop/w", "/blog"}), expected);
    EXPECT_EQ(usage.cpu(), 63);
}

TEST(LocalUsage, MeasuresTheMemoryOfWhatCountsAndOfAgentsOnly)
{
    const LocalUsage everything = busyComputer();
    LocalUsage usage = everything;
    // Strips the figures and keeps what finding needs, as in a table that has not been measured
    // yet.
    for (LocalUsage::Row& row : usage.rows)
        row = LocalUsage::Row{.parent = row.parent, .path = row.path, .directory = row.directory};
    // Two thousand processes in a folder nobody asks about; weighing any of them would show in the
    // list below.
    for (LocalUsage::Pid pid = 1000; pid < 3000; ++pid)
        usage.rows.insert(pid, {.parent = 1, .path = "node", .directory = "/srv"});
    QList<LocalUsage::Pid> weighed;
    usage.measure({"/shop", "/shop/api", "/blog"},
                  {.cpu =
                       [&] {
                           // The first and last of the added processes use 1 each, which accounts
                           // for the 2 by which the total exceeds the original.
                           QHash<LocalUsage::Pid, double> cpu{{1000, 1}, {2999, 1}};
                           for (const auto& [pid, row] : everything.rows.asKeyValueRange())
                               cpu.insert(pid, row.cpu);
                           return cpu;
                       },
                   .bytes =
                       [&](const QList<LocalUsage::Pid>& pids) {
                           weighed = pids;
                           QHash<LocalUsage::Pid, qint64> bytes;
                           for (const LocalUsage::Pid pid : pids)
                               bytes.insert(pid, everything.rows.value(pid).bytes);
                           return bytes;
                       }});

    // The two agents with all they started, and the ring that works in a folder; none of the others.
    std::ranges::sort(weighed);
    EXPECT_THAT(weighed, ElementsAre(11, 12, 13, 14, 15, 20, 40, 41));
    EXPECT_EQ(usage.load({"/shop", "/shop/api", "/blog"}), everything.load({"/shop", "/shop/api", "/blog"}));
    EXPECT_EQ(usage.agents, everything.agents);
    // The servers 21 and 30 are neither under an agent nor in a folder asked for, so they are not
    // weighed and stay at 0.
    EXPECT_EQ(Lists::mapped(usage.servers, &LocalServer::bytes), (QList<qint64>{0, 112, 64, 0}));
    EXPECT_EQ(usage.cpu(), everything.cpu() + 2);
}

TEST(LocalUsage, FindsTheInnermostFolderAsGiven)
{
    const QStringList folders{"/a", "/a/b", "/a/bc", "/c/", "/"};
    // A folder matches itself and what lies below it, by whole path components: /ab is not in /a.
    // Folders given with a closing slash, "/c/" and "/", match nothing here.
    const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
        {"/a/b/c", "/a/b"}, {"/a/bc", "/a/bc"}, {"/a/b", "/a/b"}, {"/ab", {}}, {"/c/d", {}}, {"/d", {}}, {{}, {}},
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(LocalUsage::folder(path, folders), folder) << path.value_or("none");
    EXPECT_EQ(LocalUsage::folder("/a/bc", {"/a/b"}), std::nullopt);
}

TEST(LocalUsage, FindsAnyProcessInAFolderButWhatThisProgramRunsToLookAtIt)
{
    using Row = LocalUsage::Row;
    const auto self = LocalUsage::Pid(QCoreApplication::applicationPid());
    constexpr LocalUsage::Pid helper = 4'190'001; // past any real process, so none has files open
    LocalUsage usage;
    // This program's own folder does not count, nor do those of its child and grandchild without a
    // terminal. The child with a terminal counts, as does an unrelated process, which marks
    // /shop/e from a folder further down.
    usage.rows = {
        {self, Row{.parent = 1, .directory = "/shop/a"}},
        {helper, Row{.parent = self, .directory = "/shop/b"}},
        {helper + 1, Row{.parent = helper, .directory = "/shop/c"}},
        {helper + 2, Row{.parent = self, .directory = "/shop/d", .hasTerminal = true}},
        {helper + 3, Row{.parent = 1, .directory = "/shop/e/src"}},
    };
    EXPECT_EQ(usage.occupied({"/shop/a", "/shop/b", "/shop/c", "/shop/d", "/shop/e"}),
              (QSet<QString>{"/shop/d", "/shop/e"}));
}

TEST(LocalUsage, SeesARealServerAndAgentInTheirProject)
{
    const QString project = makeRepository("shop");
    // Port 0 lets the kernel choose a free port, and -u makes Python print its line at once
    // instead of holding it in a buffer.
    scriptProgram("claude", "python3 -u -m http.server --bind 127.0.0.1 0");
    TerminalProcess agent("cd " + project.toUtf8() + " && exec claude");
    // This text ends the line that names the port, so once it has arrived the number before it is
    // complete.
    ASSERT_TRUE(agent.waitForOutput("/) ..."));
    const int port = Regex(R"(port (\d+))").capture(agent.output())->toInt();

    // Found before anything is measured, which is quick.
    auto usage = LocalUsage::now();
    ASSERT_TRUE(usage);
    const auto placed = Lists::find(usage->servers, &LocalServer::directory, project);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->name, "Python web server");
    EXPECT_THAT(placed->ports, ElementsAre(port));
    EXPECT_EQ(placed->agent, agent.pid());
    EXPECT_EQ(placed->bytes, 0);
    EXPECT_TRUE(usage->rows[agent.pid()].hasTerminal);
    EXPECT_EQ(usage->projectFolders(), QSet{project});

    usage->measure({project});
    // Looked up again by id, to read the figure that measuring filled in; 1 << 20 is 1 MiB.
    const auto server = Lists::find(usage->servers, &LocalServer::id, placed->id);
    ASSERT_TRUE(server);
    EXPECT_GT(server->bytes, 1 << 20);
    // The agent's total includes the server it started, and both work in the project, so folder
    // and agent must agree.
    EXPECT_EQ(usage->load({project})[project].bytes, Lists::find(usage->agents, &AgentProcess::id, agent.pid())->bytes);
    Processes::terminate(server->id);
}

// A pass over the processes serves those who ask after it, each with the agents that it knows of, until it is too old
// or the caller needs one that begins after it asks.
TEST(LocalUsage, SharesAPassWithThoseWhoAskSoonAfter)
{
    // An hour outlasts the test, so until this is changed a new pass is taken only when a caller
    // insists on one.
    LocalUsage::reusePassesFor(1h);
    const int before = LocalUsage::passesTaken();
    ASSERT_TRUE(LocalUsage::now());
    TerminalProcess process("echo started; read line");
    ASSERT_TRUE(process.waitForOutput("started"));
    const QHash<LocalUsage::Pid, QString> known{{process.pid(), "claude"}};

    // The pass is older than the process, so the process is absent even though the caller names it
    // as an agent.
    const auto shared = LocalUsage::now(known);
    EXPECT_FALSE(shared->rows.contains(process.pid()));
    EXPECT_EQ(LocalUsage::passesTaken(), before + 1);

    // This asks for a pass that begins now, which finds the process and then serves the next
    // caller too.
    const auto current = LocalUsage::current(known);
    EXPECT_EQ(LocalUsage::passesTaken(), before + 2);
    EXPECT_TRUE(Lists::find(current->agents, &AgentProcess::id, process.pid()));
    const auto reused = LocalUsage::now();
    EXPECT_TRUE(reused->rows.contains(process.pid()));
    EXPECT_FALSE(Lists::find(reused->agents, &AgentProcess::id, process.pid())) << "told by another caller";
    EXPECT_EQ(LocalUsage::passesTaken(), before + 2);

    // With no time allowed for reuse, the next call must take a pass of its own.
    LocalUsage::reusePassesFor(0ms);
    ASSERT_TRUE(LocalUsage::now());
    EXPECT_EQ(LocalUsage::passesTaken(), before + 3);
}

TEST(LocalUsage, KnowsTheRealAgents)
{
    WITH_REAL_AGENTS();
    for (const QString tool : {"claude", "codex", "opencode"}) {
        TerminalProcess agent("cd ~/project && TERM=xterm-256color exec " + tool.toUtf8());
        EXPECT_TRUE(waitUntil([&] {
            agent.output();
            auto usage = LocalUsage::now();
            // Agents are weighed even when no folder is asked for; 20 << 20 below is 20 MiB.
            usage->measure({});
            const auto found = Lists::find(usage->agents, &AgentProcess::tool, tool);
            return found && found->directory == inHome("project") && found->bytes > 20 << 20;
        })) << tool
            << ": " << agent.output().right(2000).toStdString();
    }
}

TEST(LocalUsage, ShowsWhatAProcessDoesNowAndNotItsLifetimeAverage)
{
    const QString go = inHome("go");
    // Sleeps until the file appears and then spins, so the same process is first idle and then
    // busy.
    TerminalProcess process("until [ -e " + go.toUtf8() + " ]; do sleep 0.1; done; echo spinning; while :; do :; done");
    auto usage = LocalUsage::now();
    usage->measure({});
    EXPECT_LT(usage->rows[process.pid()].cpu, 10);

    Files::write(go, "");
    ASSERT_TRUE(process.waitForOutput("spinning"));
    // A busy machine gives it less than a core, so the kernel's own count of the time is the measure.
    const auto busyMilliseconds = [&] {
        // The first number in schedstat is the time spent on the processor in nanoseconds;
        // dividing by 1e6 gives milliseconds.
        return Files::read("/proc/" + QString::number(process.pid()) + "/schedstat")->split(' ')[0].toDouble() / 1e6;
    };
    EXPECT_TRUE(waitUntil([&] {
        QElapsedTimer timer;
        timer.start();
        const double before = busyMilliseconds();
        const double cpu = Processes::sample(500ms)[process.pid()].cpu;
        // Both sides are percentages of one core: 250 ms of work in 500 ms is 50, and a sample
        // between 45.5 and 55.5 would pass, since the tolerance is a tenth of the sample itself.
        return cpu > 0 && std::abs(cpu - 100 * (busyMilliseconds() - before) / double(timer.elapsed())) < cpu / 10;
    }));
}

TEST(LocalUsage, ListsContainersWithTheirLoad)
{
    ScriptedDocker script;
    EXPECT_EQ(LocalUsage::docker(), LocalUsage::Containers());
    // With no containers listed there is nothing to ask about, so the stats command is not run.
    EXPECT_EQ(script.takeCommands().size(), 1);

    // The columns are id, name, image, ports, project and directory; a row with too few is
    // dropped. Port 80 is published on two addresses but kept once, and 6379 is not published, so
    // it is left out.
    script.answer("ps",
                  "a1\tdb\tpostgres\t0.0.0.0:8443->443/tcp, [::]:80->80/tcp, 0.0.0.0:80->80/tcp\tshop\t/shop\n"
                  "short\tline\n"
                  "b2\tcache\tredis\t6379/tcp\t\t\n");
    // 156.3 MiB is 163,892,428.8 bytes, cut to a whole number. Dashes read as no load.
    script.answer("stats", "a1\t12.50%\t156.3MiB / 7.66GiB\nb2\t--\t-- / --\n");
    EXPECT_THAT(*LocalUsage::docker(),
                ElementsAre(LocalContainer{"a1", "db", "postgres", {80, 8443}, "shop", "/shop", 12.5, 163'892'428},
                            LocalContainer{"b2", "cache", "redis"}));
    // Without stats the containers are still listed, with no load; when the listing itself fails,
    // as at the end, there is no result.
    script.fail("stats");
    EXPECT_EQ(LocalUsage::docker()->first().bytes, 0);

    // KiB and GiB are scaled by powers of 1024. The kB and TiB rows are not scaled: 1.5 gives 1
    // and 7 gives 7.
    const std::pair<QString, qint64> memory[] = {
        {"1.2GiB / 8GiB", 1'288'490'188},
        {"980KiB / 1GiB", 1'003'520},
        {"0B / 1GiB", 0},
        {"1.5kB / 2GB", 1},
        {"7TiB", 7},
        {"--", 0},
    };
    for (const auto& [text, bytes] : memory)
        EXPECT_EQ(LocalUsage::addStats("a1\t1%\t" + text, {{"a1"}}).first().bytes, bytes) << text;
    // A processor figure reads only as a number written whole.
    const std::pair<QString, double> processor[] = {{"12.5%", 12.5}, {" 12.5%", 0}, {"12.5 %", 0}, {"1e400%", 0}};
    // 1e400 is too large for a double, so it counts as 0.
    for (const auto& [text, cpu] : processor)
        EXPECT_EQ(LocalUsage::addStats("a1\t" + text + "\t0B", {{"a1"}}).first().cpu, cpu) << text;
    // A carriage return ends a row just as a line feed does. A port needs a colon before it, so "
    // 1->2" gives none, and a number too large is skipped without losing the 443 after it.
    EXPECT_THAT(LocalUsage::parseContainers("a\tb\tc\t0.0.0.0:0->1/tcp, :8080:->80/tcp\t\t\r"
                                            "d\te\tf\t 1->2\t\t\n"
                                            "g\th\ti\t0.0.0.0:99999999999->80/tcp, :443->443/tcp\t\t"),
                ElementsAre(LocalContainer{"a", "b", "c", {0, 8080}}, LocalContainer{"d", "e", "f"},
                            LocalContainer{"g", "h", "i", {443}}));
    script.fail("ps");
    EXPECT_EQ(LocalUsage::docker(), std::nullopt);
}

TEST(LocalUsage, MatchesAContainerToItsWorktree)
{
    // The directory decides first, and the inner worktree wins over the repository around it.
    // Failing that, the project name is compared with the repository's, ignoring case: "Shop-API"
    // matches shop, while "shopping" does not.
    const QList<WorktreeRepo> repos{{.path = "/src/shop", .entries = {{"/src/shop"}, {"/src/shop/trees/fix"}}}};
    EXPECT_EQ(LocalUsage::worktree({.project = "shop", .directory = "/src/shop/trees/fix/api"}, repos),
              "/src/shop/trees/fix");
    EXPECT_EQ(LocalUsage::worktree({.project = "Shop-API", .directory = "/elsewhere"}, repos), "/src/shop");
    EXPECT_EQ(LocalUsage::worktree({.project = "shopping"}, repos), std::nullopt);
}

TEST(MacPressure, ReadsThisComputer)
{
    const MacPressure pressure = MacPressure::now();
    EXPECT_GE(pressure.cores, 1);
    EXPECT_GT(pressure.memoryBytes, 1 << 28);
    // Some kernels do not provide this file, so the reading must be absent exactly when the file
    // is.
    EXPECT_EQ(pressure.memory.has_value(), Files::read("/proc/pressure/memory").has_value());
    EXPECT_LT(pressure.diskFree.value(), pressure.diskTotal.value());
}

} // namespace
} // namespace lumvane::test
