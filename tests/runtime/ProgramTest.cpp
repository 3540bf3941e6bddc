/*
 * Tests the built program from outside: bridges that start or find the server for their
 * environment, the server's lifetime, and the program's other commands. Peers hold open
 * connections, while session.command and session.execute run a program to its end and return its
 * status and output. One test instead runs a Server inside the test, on its own event loop.
 */
#include "Peer.h"
#include "Session.h"
#include "runtime/EventLoop.h"
#include "runtime/Files.h"
#include "runtime/LocalSocket.h"
#include "runtime/Server.h"

#include <future>
#include <gmock/gmock.h>

namespace lumvane::runtime {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::HasSubstr;

struct Program : testing::Test {
    Session session;
};

TEST_F(Program, StartsOneServerForManyBridgesAtOnce)
{
    // The folder's name alone exceeds the 108 bytes that a Unix socket's address holds on Linux.
    session.environment.set("XDG_STATE_HOME", session.home / std::string(120, 'x'));
    std::vector<std::future<pid_t>> bridges;
    // Each Peer is gone as soon as it has told its server's pid, so the server must also outlast
    // its early clients for one pid to remain.
    for (int i = 0; i < 8; ++i)
        bridges.push_back(std::async(std::launch::async, [&] { return Peer(session.environment).serverPid(); }));
    std::set<pid_t> servers;
    for (auto& bridge : bridges)
        servers.insert(bridge.get());
    EXPECT_EQ(servers.size(), 1U);

    const fs::path socket = session.environment.socket();
    EXPECT_EQ(fs::status(socket).permissions(), fs::perms(0600));
    EXPECT_EQ(fs::status(socket.parent_path()).permissions(), fs::perms(0700));
    session.environment.set("QX_SESSION", "other");
    EXPECT_FALSE(servers.contains(Peer(session.environment).serverPid()));
}

TEST_F(Program, KeepsAShellAndItsHistoryWhenTheBridgeIsKilled)
{
    std::optional<Peer> peer(session.environment);
    const std::string address = peer->call("terminal.run")["address"];
    peer->attach(address);
    peer->call("terminal.send", {{"terminal", address}, {"text", "word=kept; seq 1001 1500"}});
    // Waits for 1499 because 1500 also stands in the typed command, which the terminal echoes
    // before seq has run.
    peer->awaitText(address, "1499");

    // Kills the first bridge before the second starts, so for a moment the shell has no client.
    peer.emplace(session.environment);
    const auto channel = peer->attach(address);
    peer->send({channel, Frame::Kind::data, "echo was $word\r"});
    peer->awaitOutput(channel, "was kept");
    // 1002 scrolled off a 24-row screen long ago, so it must come from the history.
    EXPECT_THAT(peer->output[channel], HasSubstr("1002"));
}

TEST_F(Program, BridgesPipesAndFilesAndEndsWithItsInput)
{
    Files::replace(session.home / "hello", Rpc::helloLine(), 0600);
    // $0 is the program's path, given after the script. The input ends after the hello, so the
    // bridge has to answer and then end by itself, or execute wouldn't return.
    for (const char* line : {"cat hello | $0 connect", "$0 connect <hello"}) {
        const auto outcome = session.execute({"sh", "-c", line, Session::program()});
        EXPECT_EQ(outcome.status, 0) << line;
        EXPECT_EQ(Json::parse(outcome.output)["result"]["version"], LUMVANE_RUNTIME_VERSION) << line;
    }
}

TEST_F(Program, EndsOnlyTheConnectionThatSendsAnEndlessFrame)
{
    Peer good(session.environment);
    Peer bad(session.environment);
    // One byte more than the largest message, so the server can't go on waiting for the rest.
    bad.write(std::string(Rpc::largestMessage + 1, '\x7f'));
    bad.awaitEnd();
    EXPECT_EQ(good.refusal("terminal.list", {}), "");
}

TEST_F(Program, RestartsOnlyOnceNoTerminalIsLive)
{
    // With no server running, a restart succeeds and starts none.
    EXPECT_EQ(session.command({"server", "restart"}).status, 0);
    EXPECT_FALSE(fs::exists(session.environment.socket()));

    Peer peer(session.environment);
    // The shell waits for a line that never comes, which keeps the terminal live. The restart then
    // reports success, but the same server goes on.
    const auto address = peer.run("read line");
    EXPECT_EQ(session.command({"server", "restart"}).status, 0);
    EXPECT_EQ(Peer(session.environment).serverPid(), peer.serverPid());

    peer.call("terminal.kill", {{"terminal", address}});
    // Killing the last live terminal lets the restart through: a new bridge meets another server,
    // and the old connection ends.
    EXPECT_NE(Peer(session.environment).serverPid(), peer.serverPid());
    peer.awaitEnd();
}

TEST_F(Program, EndsByItselfOnceItsLastClientHasLeft)
{
    EventLoop loop;
    Server server(loop, session.environment, 1ms);
    auto [client, served] = LocalSocket::pair();
    server.accept(std::move(served));
    Timer leave(loop);
    leave.start(20ms, [&client = client] { client = Descriptor(); });
    // Nothing in the test stops the loop, so run returns only if the server ends it.
    loop.run();
    // An empty client shows that the loop outlasted the 20 ms until the client left, though the
    // server was given just 1 ms.
    EXPECT_FALSE(client);
}

TEST_F(Program, SaysWhyItCannotConnectAndOverwritesNothing)
{
    const fs::path notes = session.home / "notes";
    Files::replace(notes, "mine", 0600);
    session.environment.set("QX_SOCKET", notes);

    const auto outcome = session.command({"connect"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(Json::parse(outcome.output)["error"]["message"].get<std::string>(), HasSubstr(notes.string()));
    EXPECT_EQ(Files::read(notes), "mine");
}

TEST_F(Program, InstallsItselfAndRunsOtherPrograms)
{
    const fs::path target = session.home / ".local/bin/lumvane-runtime";
    EXPECT_EQ(session.command({"--lumvane-install-bundle", Session::program(), target}).status, 0);
    // A failed install must leave the target usable, which the next line shows by running it.
    EXPECT_EQ(session.command({"--lumvane-install-bundle", "missing", target}).status, 1);
    EXPECT_EQ(session.execute({target, "--version"}).output, "lumvane-runtime " LUMVANE_RUNTIME_VERSION "\n");

    // "two words" becomes the shell's $0, so it shows that arguments aren't split, and the status
    // 3 must pass through unchanged.
    const auto outcome = session.execute({target, "exec", "sh", "-c", "echo $0; exit 3", "two words"});
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.output, "two words\n");
    EXPECT_EQ(session.command({"label", "t1"}).status, 2);
}

} // namespace
} // namespace lumvane::runtime
