/*
 * Starts programs in terminals by calls on a Peer, then checks the events, refusals and screen
 * text that come back. The fixture makes a Session and a Peer in its environment; some tests add a
 * second Peer to play another client. Programs run at their own pace, so a test waits for an event
 * or for a marker in the text before it goes on. Programs often print such a marker themselves,
 * once they have set up a trap or a terminal mode.
 */
#include "Peer.h"
#include "Session.h"
#include "runtime/Files.h"
#include "terminal/Emulator.h"

#include <gmock/gmock.h>

namespace lumvane::runtime {
namespace {

using testing::HasSubstr;
using testing::Not;

// Shows each byte that is typed, controls as ^X.
const std::string echoTyped = "stty raw -echo; printf 'ready\\r\\n'; cat -v";

// The state letter follows the name in parentheses, so ") Z" is a zombie: it has ended, though its
// entry stays until its parent collects it. An entry that is gone or reads empty counts as ended
// too.
bool running(const std::string& pid)
{
    const auto stat = Files::read("/proc/" + pid + "/stat");
    return stat && !stat->empty() && stat->find(") Z") == stat->npos;
}

// The session is declared before the peer because the peer is built from its environment and has
// to go first. Subscribing in the constructor comes before a test's first terminal, so even its
// "created" event is seen.
struct Terminals : testing::Test {
    Terminals() { peer.call("events.subscribe"); }

    // Returns once the end has been reported, so that what a test reads afterwards is final.
    std::string runToEnd(const std::string& line, Json params = Json::object())
    {
        const auto address = peer.run(line, std::move(params));
        peer.takeEvent("finished", address);
        return address;
    }

    Session session;
    Peer peer{session.environment};
};

TEST_F(Terminals, GetTheirOwnClientsEnvironmentAndNothingOfTheServers)
{
    Environment other = session.environment;
    // A line break inside a value has to survive the way to the program. The shell then splits the
    // unquoted $FLAVOUR at it and echo joins the parts with a space, which gives "sour plum".
    other.set("FLAVOUR", "sour\nplum");
    Peer second(other);
    // The two masks of zeros show that no signal is passed on ignored or blocked. Of the
    // descriptors listed, 3 is the one that ls opens to read the folder, so any further number
    // would be a leak. The exit code is 7 only if the terminal's socket exists.
    const auto address = second.run("echo $FLAVOUR $TERM $COLORTERM $QX_SESSION $QX_TERMINAL_ID; pwd; stty size; "
                                    "lumvane-runtime --version; grep -E 'Sig(Ign|Blk)' /proc/self/status | cut -f2; "
                                    "echo $(ls /proc/self/fd); test -S $QX_TERMINAL_SOCKET && exit 7");

    EXPECT_EQ(peer.takeEvent("finished", address)["exit_code"], 7);
    EXPECT_EQ(peer.read(address),
              "sour plum xterm-256color truecolor default " + address + "\n" + session.home.string()
                  + "\n40 120\nlumvane-runtime " LUMVANE_RUNTIME_VERSION
                    "\n0000000000000000\n0000000000000000\n0 1 2 3");
}

TEST_F(Terminals, KeepTheirLastOutputAndRecordUntilRemoved)
{
    // Three rows hold 4999, 5000 and the empty row that the last line break leaves the cursor on.
    // Reading with 2 adds the two lines that scrolled off just before, 4997 and 4998.
    const auto address = runToEnd("seq 5000", {{"name", "counter"}, {"size", {{"cols", 20}, {"rows", 3}}}});

    EXPECT_EQ(peer.takeEvent("created", address)["name"], "counter");
    EXPECT_EQ(peer.read(address), "4999\n5000");
    EXPECT_EQ(peer.read(address, 2), "4997\n4998\n4999\n5000");
    // A finished terminal can't be attached and is left out of the plain list, but its record and
    // text stay until terminal.rm.
    EXPECT_EQ(peer.refusal("terminal.attach", {{"terminal", address}}), "finished");
    EXPECT_TRUE(peer.call("terminal.list")["terminals"].empty());
    EXPECT_EQ(peer.call("terminal.list", {{"all", true}})["terminals"][0]["reason"], "exited");

    peer.call("terminal.rm", {{"terminal", address}});
    peer.takeEvent("removed", address);
    EXPECT_EQ(peer.refusal("terminal.rm", {{"terminal", address}}), "not_found");
}

// The screen is emulated beside the reading: a flood is read ahead of it, and what its end says comes before the end.
TEST_F(Terminals, EmulateAFloodToItsEndBeforeTheyEnd)
{
    const auto address = runToEnd("seq 600000; printf '\\033]0;done\\007'; echo last");

    // This searches the events already received and doesn't wait: the title has to be there by the
    // time "finished" has been taken.
    const auto title = std::ranges::find_if(
        peer.events, [&](const Json& event) { return event["type"] == "title" && event["terminal"] == address; });
    ASSERT_NE(title, peer.events.end());
    EXPECT_EQ(title->at("data")["title"], "done");
    EXPECT_THAT(peer.read(address), HasSubstr("599999\n600000\nlast"));
}

TEST_F(Terminals, RefuseBadRequestsAndCarryOn)
{
    // Stays alive through all the refusals, as the target of those cases that need a live terminal
    // and to show at the end that it took no harm.
    const auto live = peer.run("cat");
    // Some cases differ by a detail. The line with a null byte is given its length, 8, since the
    // string would otherwise stop at "echo a". /etc/passwd is found but can't be executed, hence
    // "system" and not "no_program". ssh would take a target with a leading dash for an option.
    const std::tuple<const char*, Json, const char*> cases[] = {
        {"terminal.dance", Json::object(), "unknown_method"},
        {"terminal.list", Json::array({1}), "invalid"},
        {"terminal.run", {{"cwd", "/no/such/folder"}}, "no_folder"},
        {"terminal.run", {{"argv", {"no-such-program"}}}, "no_program"},
        {"terminal.run", {{"argv", {"/etc/passwd"}}}, "system"},
        {"terminal.run", {{"argv", {"sh", 1}}}, "invalid"},
        {"terminal.run", {{"line", std::string("echo a\0b", 8)}}, "invalid"},
        {"terminal.run", {{"size", {{"cols", "wide"}}}}, "invalid"},
        {"terminal.run", {{"on", ""}}, "not_found"},
        {"terminal.read", {{"terminal", "nowhere/t1"}}, "not_found"},
        {"terminal.send", {{"terminal", live}}, "invalid"},
        {"terminal.keys", {{"terminal", live}, {"keys", {"a", "hyper+q"}}}, "invalid"},
        {"terminal.label", {{"terminal", live}, {"labels", {{"a", 1}}}}, "invalid"},
        {"terminal.rm", {{"terminal", live}}, "live"},
        {"machine.add", {{"target", "-oProxyCommand=reboot"}}, "invalid"},
        {"machine.add", {{"target", "host"}, {"name", "a/b"}}, "invalid"},
    };
    for (const auto& [method, params, kind] : cases)
        EXPECT_EQ(peer.refusal(method, params), kind) << method << params;

    // Neither frame gets an answer to wait for: one nests arrays 200,000 deep, the other resizes a
    // channel that was not opened here, with a single byte. The calls after them show that the
    // connection still works, and the count of 1 that no refused run left a terminal behind.
    peer.send({0, Frame::Kind::data, "{\"id\":" + std::string(200'000, '[') + std::string(200'000, ']') + "}"});
    peer.send({99, Frame::Kind::resize, "x"});
    EXPECT_EQ(peer.call("terminal.list", {{"all", true}})["terminals"].size(), 1U);
    EXPECT_EQ(peer.read(live), "");
}

TEST_F(Terminals, TakeTextAsOnePasteAndOneEnter)
{
    const auto plain = peer.run(echoTyped);
    // Turns on bracketed paste and application cursor keys before "ready" is printed, so both
    // modes hold by the time anything is typed.
    const auto pasting = peer.run("printf '\\033[?2004h\\033[?1h'; " + echoTyped);
    for (const auto& address : {plain, pasting}) {
        peer.awaitText(address, "ready");
        peer.call("terminal.send", {{"terminal", address}, {"text", "a\nb\x1b[201~c\n"}});
        peer.call("terminal.keys", {{"terminal", address}, {"keys", {"up", "esc", "ctrl+c", "2", "$"}}});
    }
    // Inner line breaks arrive as ^M, and the last one becomes the single Enter, which follows the
    // paste's closing mark. The escape byte inside the text is dropped, so its "[201~" can't end
    // the paste early. The up key is ^[[A or ^[OA by cursor mode, and "$" is typed last to show
    // that all has arrived.
    EXPECT_EQ(peer.awaitText(plain, "$"), "ready\na^Mb[201~c^M^[[A^[^C2$");
    EXPECT_EQ(peer.awaitText(pasting, "$"), "ready\n^[[200~a^Mb[201~c^[[201~^M^[OA^[^C2$");
}

TEST_F(Terminals, TakeNoTextWhileBlockedUnlessForced)
{
    // One sequence ends with ESC and a backslash, the other with BEL, and both have to be
    // understood. The read between them holds the program in its blocked state until a line comes.
    const auto address =
        peer.run("printf '\\033]7501;new=1:msg=SGkh:progress=40:kind=permission:state=blocked\\033\\\\'; "
                 "read line; printf '\\033]7501;state=clear\\007got %s' $line; cat");

    EXPECT_EQ(peer.takeEvent("status", address)["status"],
              Json({{"state", "blocked"}, {"kind", "permission"}, {"msg", "Hi!"}, {"progress", 40}}));
    // The refused "no" must not reach the program at all: its read would take it, and "got yes"
    // would not appear.
    EXPECT_EQ(peer.refusal("terminal.send", {{"terminal", address}, {"text", "no"}}), "blocked");
    peer.call("terminal.send", {{"terminal", address}, {"text", "yes"}, {"force", true}});
    peer.awaitText(address, "got yes");
    EXPECT_TRUE(peer.takeEvent("status", address)["status"].is_null());
}

TEST_F(Terminals, LoseTheStatusOfAProgramThatLeavesTheForeground)
{
    // The script sets a status and never clears it, then waits in read, so only its leaving the
    // foreground can take the status away.
    Files::replace(session.home / "agent", "#!/bin/sh\nprintf '\\033]7501;state=working\\007'\nread line\n", 0700);
    const std::string address = peer.call("terminal.run")["address"];
    peer.call("terminal.send", {{"terminal", address}, {"text", "./agent"}});

    EXPECT_EQ(peer.takeEvent("status", address)["status"]["state"], "working");
    // The shell may be reported first. The interrupt waits until the agent is known to be in
    // front, so that its leaving is a change that can be noticed.
    while (peer.takeEvent("foreground", address)["name"] != "agent") { }
    peer.call("terminal.interrupt", {{"terminal", address}, {"timeout", 3}});
    EXPECT_TRUE(peer.takeEvent("status", address)["status"].is_null());
    EXPECT_EQ(peer.takeEvent("foreground", address)["name"], "sh");
}

TEST_F(Terminals, EndAsTheirProgramDidAfterCtrlC)
{
    // The first program catches the signal and picks its own code, 4. The second dies of it, and
    // the shell around it has to stop as well: 130 is 128 plus SIGINT's 2, and "after" is not
    // printed. Waiting for "ready" makes sure that the trap is set.
    const auto survivor = peer.run("sh -c \"trap 'exit 4' INT; echo ready; read line\"");
    const auto interrupted = peer.run("sh -c 'echo ready; read line'; echo after");
    for (const auto& address : {survivor, interrupted}) {
        peer.awaitText(address, "ready");
        peer.call("terminal.interrupt", {{"terminal", address}, {"timeout", 3}});
    }
    EXPECT_EQ(peer.takeEvent("finished", survivor)["exit_code"], 4);
    EXPECT_EQ(peer.takeEvent("finished", interrupted)["exit_code"], 130);
    EXPECT_THAT(peer.read(interrupted), Not(HasSubstr("after")));
}

TEST_F(Terminals, NameALinesProgramRatherThanItsShell)
{
    // The second command keeps the shell alive as cat's parent. Since env changes folder for cat
    // alone, "/usr" shows that the folder reported is the program's and not the shell's. Events
    // that name something else first are passed over.
    const auto address = peer.run("env -C /usr cat; echo over");
    Json foreground;
    while (foreground["name"] != "cat")
        foreground = peer.takeEvent("foreground", address);
    EXPECT_EQ(foreground["cwd"], "/usr");
}

TEST_F(Terminals, AnswerQueriesWithNobodyAttached)
{
    // The replies arrive as if typed, and cat -v makes them visible; raw mode passes them on
    // without a line break. Setting the title prints nothing, so the cursor is still at row 1,
    // column 1. The R ends the last reply.
    const auto address = peer.run("stty raw -echo; printf '\\033]2;Hello\\007\\033]7501;?\\033\\\\\\033[6n'; cat -v");
    EXPECT_EQ(peer.awaitText(address, "R"), "^[]7501;?^[\\^[[1;1R");
    EXPECT_EQ(peer.takeEvent("title", address)["title"], "Hello");
}

TEST_F(Terminals, CanBeLabelledFromInside)
{
    // Only the first "=" divides name from value, so b becomes "x=y". Label a isn't mentioned and
    // keeps its value.
    const auto address = runToEnd("QX_SOCKET=$QX_TERMINAL_SOCKET lumvane-runtime label $QX_TERMINAL_ID b=x=y",
                                  {{"labels", {{"a", "1"}, {"b", "2"}}}});
    EXPECT_EQ(peer.takeEvent("labels", address)["labels"], Json({{"a", "1"}, {"b", "x=y"}}));
}

TEST_F(Terminals, AreKilledWithTheirStubbornChildren)
{
    // Ignored signals stay ignored across exec, so the sleep resists HUP and TERM too. It also
    // keeps its shell's process number, which is the one printed; the dot marks the number as
    // complete and is cut off below.
    const auto address = peer.run("(trap '' HUP TERM; exec sh -c 'echo $$.; exec sleep 600') & wait");
    std::string child = peer.awaitText(address, ".");
    child.pop_back();
    ASSERT_TRUE(running(child));

    // Asks without waiting for the answer, so that the removal is requested while the kill may
    // still be under way. It has to succeed rather than be refused as "live".
    const int kill = peer.ask("terminal.kill", {{"terminal", address}});
    peer.call("terminal.rm", {{"terminal", address}});
    EXPECT_TRUE(peer.outcome(kill).contains("result"));
    EXPECT_EQ(peer.takeEvent("finished", address)["reason"], "killed");
    EXPECT_TRUE(test::waitUntil([&] { return !running(child); }));
}

TEST_F(Terminals, RunTemplatesWithoutInterpretingTheTask)
{
    // An entry that isn't an object is listed with an error and doesn't spoil the others. It comes
    // first because "broken" sorts before "say".
    Files::replace(session.environment.templatesFile(),
                   R"({"say": {"command": "echo said", "description": "Speaks"}, "broken": 1})", 0600);
    const Json templates = peer.call("templates.list")["templates"];
    EXPECT_TRUE(templates[0].contains("error"));
    EXPECT_EQ(templates[1], Json({{"name", "say"}, {"command", "echo said"}, {"description", "Speaks"}}));

    // The task reaches the command as one literal argument. A shell that interpreted it would run
    // id or stumble over the open quote.
    const std::string address = peer.call("terminal.run", {{"argv", {"say", "$(id); 'x"}}})["address"];
    EXPECT_EQ(peer.awaitText(address, "said"), "said $(id); 'x");
}

TEST_F(Terminals, FollowTheirViewerButNotAnObserver)
{
    const auto address = peer.run("printf '\\033[?1004hbefore\\n'; head -n1 | cat -v; stty size");
    peer.awaitText(address, "before");
    // Only the viewer's size and input count. Its last resize, 90 columns by 30 rows, is what stty
    // prints as "30 90"; the observer's 11 by 11 and its "unseen" must leave no trace. Both
    // channels close when the program ends, so their output is complete when it is checked.
    const auto viewer = peer.attach(address, 80, 24);
    const auto observer = peer.attach(address, 10, 10, true);
    peer.awaitOutput(viewer, "before");

    peer.send(Frame::resize(viewer, 90, 30));
    peer.send(Frame::resize(observer, 11, 11));
    peer.send({observer, Frame::Kind::data, "unseen"});
    peer.send({viewer, Frame::Kind::focus, "\x01"});
    peer.send({viewer, Frame::Kind::data, "typed\r"});
    peer.await([&] { return peer.closedChannels.size() == 2; });
    EXPECT_THAT(peer.output[observer], HasSubstr("^[[Ityped\r\n30 90"));
    EXPECT_THAT(peer.output[viewer], Not(HasSubstr("unseen")));
}

TEST_F(Terminals, DontWaitForAViewerAndBringItUpToDateLater)
{
    // The read holds the flood back until the slow client is attached.
    const auto address = peer.run("read go; seq 400000; echo end; cat");
    Peer slow(session.environment);
    slow.returnsCredits = false;
    const auto channel = slow.attach(address);
    peer.call("terminal.keys", {{"terminal", address}, {"keys", {"enter"}}});
    peer.awaitText(address, "end");

    // The flood is more than 2.6 million bytes, so fewer than a million received shows that the
    // rest was held back while no credit was returned.
    slow.call("terminal.list");
    const std::string& seen = slow.output[channel];
    EXPECT_LT(seen.size(), 1'000'000U);
    // Returning the credit lets the output go on. The echo of "live" marks the point where the
    // client has caught up, and as `seen` is a reference, it holds that later output too.
    // Replayed, it must give the same text as the server's own screen.
    slow.send(Frame::credit(channel, static_cast<std::int64_t>(seen.size())));
    slow.send({channel, Frame::Kind::data, "live"});
    slow.awaitOutput(channel, "live");
    terminal::Emulator view(80, 24);
    view.feed(seen);
    EXPECT_EQ(view.text(2000), peer.read(address, 2000));
}

TEST_F(Terminals, AreListedAgainForAClientThatMissedEvents)
{
    Peer busy(session.environment);
    const auto address = busy.run("cat");
    // From '0' to 'z' are 75 labels of 100,000 bytes, 7.5 million in all, and no method of `peer`
    // is called meanwhile. It then gets a new list with the last state, and later events reach it
    // again.
    for (char filler = '0'; filler <= 'z'; ++filler)
        busy.call("terminal.label", {{"terminal", address}, {"labels", {{"big", std::string(100'000, filler)}}}});

    peer.await([&] { return peer.relisted.has_value(); });
    EXPECT_EQ(peer.relisted->at(0)["labels"]["big"], std::string(100'000, 'z'));
    peer.takeEvent("created", busy.run("true"));
}

} // namespace
} // namespace lumvane::runtime
