/*
 * Drives a local runtime server that reaches a second machine through ssh, with a loopback sshd
 * playing that machine in a home of its own. Requests go through a Peer, while the tests change
 * the far side directly: its files, its link and its server. They cover what must outlive a lost
 * link or a restart, and when the far runtime program is installed, replaced or left alone.
 */
#include "Peer.h"
#include "Session.h"
#include "runtime/Files.h"
#include "support/LoopbackSshd.h"
#include "support/RuntimeServers.h"

#include <gmock/gmock.h>

namespace lumvane::runtime {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// The members are destroyed in reverse order: first the peer's bridge, then the session with its
// servers, and the sshd last.
struct OtherMachines : testing::Test {
    OtherMachines()
    {
        // The sshd's folder comes first, so that its ssh is found before the system's.
        session.environment.set("PATH", sshd.binFolder().string() + ":/usr/bin:/bin");
        connect();
    }

    void connect()
    {
        // An earlier peer is destroyed, and its bridge killed, before the new one starts.
        peer.emplace(session.environment);
        peer->call("events.subscribe");
    }

    // Throws when no machine is listed, since at(0) checks the range.
    Json machine() { return peer->call("machine.list")["machines"].at(0); }

    bool becomes(std::string_view state)
    {
        return test::waitUntil([&] { return machine()["state"] == state; });
    }

    std::string addingFails(const std::string& target)
    {
        // Throws when the request succeeds, because the reply then has no "error".
        return peer->outcome(peer->ask("machine.add", {{"target", target}})).at("error").at("message");
    }

    test::LoopbackSshd sshd;
    Session session;
    std::optional<Peer> peer;
};

TEST_F(OtherMachines, KeepTheirShellsThroughADroppedLink)
{
    // Without a line end the greeting sticks to the front of whatever the login shell prints next,
    // so it mustn't be mistaken for the runtime's answer.
    Files::replace(sshd.home() / ".profile", "printf 'Welcome, without a line end'", 0600);
    peer->call("machine.add", {{"target", test::LoopbackSshd::target}});
    EXPECT_EQ(machine()["id"], "faraway");
    EXPECT_EQ(machine()["version"], LUMVANE_RUNTIME_VERSION);
    EXPECT_THAT(addingFails(test::LoopbackSshd::target), HasSubstr("already"));

    const std::string address = peer->call("terminal.run", {{"on", "faraway"}, {"cwd", "~"}})["address"];
    EXPECT_THAT(address, StartsWith("faraway/"));
    EXPECT_EQ(peer->takeEvent("created", address)["address"], address);
    auto channel = peer->attach(address);
    // The numbers come to about 1.3 MB, far more than one credit step, so the output must keep
    // flowing until pwd prints the home.
    peer->send({channel, Frame::Kind::data, "word=kept; seq 200000; pwd\r"});
    peer->awaitOutput(channel, sshd.home().string());

    // Cleared so that an earlier list can't satisfy the wait below.
    peer->relisted.reset();
    sshd.goOffline();
    peer->await([&] { return peer->closedChannels.contains(channel) && peer->relisted; });
    EXPECT_TRUE(test::waitUntil([&] { return machine().value("why", "").find("refused") != std::string::npos; }));
    EXPECT_EQ(machine()["state"], "disconnected");
    EXPECT_EQ(peer->refusal("terminal.read", {{"terminal", address}}), "unreachable");
    // The terminal can't be read now, yet it stays listed under the same address.
    EXPECT_EQ(peer->call("terminal.list")["terminals"][0]["address"], address);

    sshd.goOnline();
    ASSERT_TRUE(becomes("connected"));
    channel = peer->attach(address);
    // The echoed input reads "was $word", so "was kept" can only come from the shell that set the
    // variable before the link dropped.
    peer->send({channel, Frame::Kind::data, "echo was $word; exit 4\r"});
    peer->await([&] { return peer->closedChannels.contains(channel); });
    EXPECT_THAT(peer->output[channel], HasSubstr("was kept"));
    EXPECT_EQ(peer->takeEvent("finished", address)["exit_code"], 4);
    EXPECT_EQ(peer->call("terminal.list", {{"all", true}})["terminals"][0]["state"], "finished");
}

TEST_F(OtherMachines, AreRememberedByTheNextServerUntilRemoved)
{
    peer->call("machine.add", {{"target", test::LoopbackSshd::target}, {"name", "build box"}});
    const auto address = peer->run("cat", {{"on", "build box"}});

    // This stops the near server alone; the terminal lives in the far one, so its address still
    // works afterwards.
    test::stopRuntimeServers(session.home);
    connect();
    ASSERT_TRUE(becomes("connected"));
    const auto channel = peer->attach(address);

    peer->call("machine.rm", {{"machine", "build box"}});
    peer->takeEvent("removed", address);
    // There is no further wait: the channel must be closed by the time the "removed" event has
    // been taken.
    EXPECT_TRUE(peer->closedChannels.contains(channel));
    test::stopRuntimeServers(session.home);
    connect();
    EXPECT_TRUE(peer->call("machine.list")["machines"].empty());
}

TEST_F(OtherMachines, HaveAnOlderDamagedOrForeignRuntimeReplacedByOurs)
{
    const std::string ours = Files::read(Session::program()).value();
    // It answers both --version and the hello properly and then swallows its input, so nothing but
    // the version number gives it away.
    const std::string older = "#!/bin/sh\n[ \"$1\" = --version ] && { echo lumvane-runtime 0.1.9; exit; }\n"
                              "read hello; echo '{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{\"version\":\"0.1.9\"}}'\n"
                              "exec cat >/dev/null\n";
    const std::pair<const char*, std::string> cases[]{
        {"older", older},
        {"damaged", ours.substr(0, 4096)},
        {"foreign", "#!/bin/sh\necho 'usage: lumvane-runtime [-v] FILE' >&2; exit 2\n"},
    };
    const auto far = sshd.home() / ".local/bin/lumvane-runtime";
    std::filesystem::create_directories(far.parent_path());
    for (const auto& [kind, program] : cases) {
        SCOPED_TRACE(kind);
        Files::replace(far, program, 0755);
        peer->call("machine.add", {{"target", test::LoopbackSshd::target}});
        EXPECT_EQ(machine()["state"], "connected");
        EXPECT_EQ(machine()["version"], LUMVANE_RUNTIME_VERSION);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole programs.
        EXPECT_TRUE(Files::read(far) == ours);
        // The next case adds the same target, which would be refused as "already" there, and must
        // not meet this case's server.
        peer->call("machine.rm", {{"machine", "faraway"}});
        test::stopRuntimeServers(sshd.home());
    }
}

TEST_F(OtherMachines, KeepANewerRuntimeThatTheyCantSpeakTo)
{
    const auto far = sshd.home() / ".local/bin/lumvane-runtime";
    std::filesystem::create_directories(far.parent_path());
    const std::string newer = "#!/bin/sh\n[ \"$1\" = --version ] && { echo lumvane-runtime 0.2; exit; }\n"
                              "echo 'Unknown protocol.' >&2; exit 3\n";
    Files::replace(far, newer, 0755);
    // What the far program wrote to its standard error becomes the reason in the message.
    EXPECT_EQ(addingFails(test::LoopbackSshd::target), "Couldn't add faraway: Unknown protocol.");
    EXPECT_TRUE(Files::read(far) == newer);
}

TEST_F(OtherMachines, KeepTheirTerminalsWhileTheirRuntimeIsReplaced)
{
    peer->call("machine.add", {{"target", test::LoopbackSshd::target}});
    const auto address = peer->run("cat", {{"on", "faraway"}});
    const auto far = sshd.home() / ".local/bin/lumvane-runtime";
    const std::string ours = Files::read(far).value();
    // Only the program file is spoiled. The server that holds the terminal runs on, so
    // reconnecting has to repair the file without ending it.
    Files::replace(far, "#!/bin/sh\nexit 1\n", 0755);

    sshd.goOffline();
    ASSERT_TRUE(becomes("disconnected"));
    sshd.goOnline();
    ASSERT_TRUE(becomes("connected"));
    EXPECT_TRUE(Files::read(far) == ours);
    const auto channel = peer->attach(address);
    peer->send({channel, Frame::Kind::data, "still here\r"});
    peer->awaitOutput(channel, "still here");
}

TEST_F(OtherMachines, AreNotAddedWhenUnreachableOrOfAnotherKind)
{
    EXPECT_THAT(addingFails("elsewhere"), HasSubstr("Connection refused"));

    Files::replace(sshd.home() / "uname", "#!/bin/sh\necho Darwin arm64\n", 0700);
    // This ssh skips its options and target and runs the last argument, the remote command,
    // locally. HOME is the far home and comes first in PATH, so the uname written above is the one
    // that answers.
    Files::replace(sshd.binFolder() / "ssh",
                   "#!/bin/sh\nfor last; do :; done\nexport HOME='" + sshd.home().string()
                       + "'\nPATH=$HOME:$PATH exec sh -c \"$last\"\n",
                   0700);
    EXPECT_THAT(addingFails("mac"), HasSubstr("Darwin arm64"));
    // The other kind is noticed before anything is installed.
    EXPECT_FALSE(std::filesystem::exists(sshd.home() / ".local/bin/lumvane-runtime"));
    EXPECT_TRUE(peer->call("machine.list")["machines"].empty());
}

} // namespace
} // namespace lumvane::runtime
