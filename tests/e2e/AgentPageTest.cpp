#include "e2e/RealWindow.h"

#include "app/pages/PageNote.h"
#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/tools/ToolsStore.h"
#include "base/Files.h"
#include "base/Names.h"
#include "support/LoopbackSshd.h"
#include "support/RealAgents.h"
#include "support/RuntimeServers.h"
#include "ui/agent/AgentView.h"
#include "ui/agent/VoiceButton.h"
#include "ui/kit/Clipboard.h"
#include "ui/terminal/TerminalPane.h"
#include "ui/terminal/TerminalView.h"

#include <csignal>

namespace lumvane::test {
namespace {

class AgentWindow : public RealWindow {
public:
    QString start(const NewAgent& agent)
    {
        const QString address = await(model().runtime().start(agent));
        show(address);
        return address;
    }

    void show(const QString& address)
    {
        model().navigation().show(Selection::terminal(address));
        if (!waitUntil([&] { return TerminalPane::viewOf(address) && view().hasFocus(); }))
            throw Failure("No pane took the focus.");
    }

    AgentView& page() const { return *Widgets::descendants<AgentView>(window()).first(); }
    TerminalView& view() const { return *Widgets::descendants<TerminalView>(window()).first(); }

    [[nodiscard]] testing::AssertionResult comesToPrint(const QString& text) const
    {
        if (waitUntil([&] { return view().visibleText().contains(text); }, 40s))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << view().visibleText();
    }

    [[nodiscard]] testing::AssertionResult subtitleHas(const QString& pattern) const
    {
        if (waitUntil([&] { return !texts().filter(QRegularExpression(pattern)).isEmpty(); }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << texts().join(" | ");
    }
};

// Works until the file `finish` appears, and then reads its messages.
// It shows an empty input box, as the tool does, whenever it takes input.
NewAgent scriptedAgent(const QString& state)
{
    Files::write(inHome("claude"), R"(#!/bin/sh
report() { printf '\033]7501;state=%s\033\\' "$1"; }
box() { printf '──────\n❯ \n──────\n'; }
report "$STATE"; echo ready
until [ -e "$HOME/finish" ]; do sleep 0.05; done
report idle; box
while read -r line; do echo "got $line"; box; done
)"_qba.replace("$STATE", state.toUtf8()),
                 0700);
    return {.argv = {inHome("claude")}, .name = "ada"};
}

TEST(AgentPage, ControlAndMetaKeysReachTheProgram)
{
    AgentWindow window;
    window.start({.argv = {"sh", "-c", "stty raw -echo; printf ready; cat -vT"}});
    ASSERT_TRUE(window.comesToPrint("ready"));
    window.press("ctrl+c ctrl+d ctrl+k ctrl+n ctrl+o ctrl+t ctrl+u alt+f alt+v Tab shift+Tab Escape shift+Return F10");
    EXPECT_TRUE(window.comesToPrint("ready^C^D^K^N^O^T^U^[f^[v^I^[[Z^[^[^M^[[21~"));
}

TEST(AgentPage, TheMiddleButtonPastesWhatWasSelected)
{
    AgentWindow window;
    window.start({.argv = {"sh", "-c", "echo one two; exec cat"}});
    ASSERT_TRUE(window.comesToPrint("one two"));
    window.hover(&window.view()); // so that its place is settled
    // Dragged over rather than double-clicked: on a busy computer two clicks may come too far apart to be one.
    const auto edge = [&](int column) {
        const QRect cell = window.view().cellRect(0, column);
        return inScreenPixels(window.view().mapToGlobal(QPoint(cell.left() + 1, cell.center().y())));
    };
    xdotool(QStringList{"mousemove"} + edge(4) + QStringList{"mousedown", "1", "mousemove"} + edge(7)
            + QStringList{"mouseup", "1"});
    // The button's events may arrive well after xdotool has ended; the middle button pastes only what was offered.
    ASSERT_TRUE(waitUntil([&] { return Clipboard::selection() == "two"; })) << window.view().selectedText();
    xdotool({"click", "2"});
    EXPECT_TRUE(window.comesToPrint("one two\ntwo"));
}

TEST(AgentPage, SwitchingLeavesNoScreenModeOrHistoryBehind)
{
    AgentWindow window;
    Files::write(inHome("notes.c"),
                 "#include <stdio.h>\n\n/* Greets. */\nint main(void)\n{\n    puts(\"hello\");\n}\n");
    const QString vim =
        window.start({.argv = {"sh", "-c", "seq 500; vim -N -u NONE -c 'syntax on|set mouse=a nu' ~/notes.c"}});
    ASSERT_TRUE(window.comesToPrint("Greets."));
    window.type("Gotyped in vim");
    window.press("Escape");
    ASSERT_TRUE(window.comesToPrint("8 typed in vim"));
    window.saveScreenshots("agent-vim");

    window.start({.argv = {"env", "PS1=prompt>", "sh"}});
    ASSERT_TRUE(window.comesToPrint("prompt>"));
    EXPECT_EQ(window.view().emulator().text(2000), "prompt>");
    EXPECT_EQ(window.view().emulator().modes(), terminal::Modes());

    window.show(vim);
    ASSERT_TRUE(window.comesToPrint("8 typed in vim"));
    EXPECT_TRUE(window.view().emulator().modes().alternateScreen);
    EXPECT_NE(window.view().emulator().modes().mouseTracking, terminal::MouseTracking::off);
    EXPECT_THAT(window.view().emulator().text(2000), testing::Not(testing::HasSubstr("prompt>")));

    window.start({.argv = {"htop", "--readonly"}});
    ASSERT_TRUE(window.comesToPrint("F10Quit"));
    window.saveScreenshots("agent-htop");
    window.press("F10");
    EXPECT_TRUE(window.comesToShow("Clear"));
}

TEST(AgentPage, MessagesToAWorkingAgentQueueUpAndOneIsTakenBack)
{
    AgentWindow window;
    window.start(scriptedAgent("working"));
    window.click("Queue a message for ada");
    for (const char* message : {"Then update the changelog", "And add a test for empty carts"}) {
        window.type(message);
        window.press("Return");
    }
    ASSERT_TRUE(window.comesToShow("2 queued"));
    EXPECT_TRUE(window.shows("Goes in when it finishes this turn"));
    window.saveScreenshots("agent-queued");
    window.resize(800, 560);
    window.saveScreenshots("agent-queued-narrow");

    window.type("draft");
    window.click("Edit");
    ASSERT_TRUE(window.comesToShow("Queued"));
    EXPECT_TRUE(window.shows("Then update the changelog\ndraft"));

    Files::write(inHome("finish"), "");
    ASSERT_TRUE(window.comesToPrint("got And add a test for empty carts"));
    EXPECT_FALSE(window.view().visibleText().contains("changelog"));
    EXPECT_TRUE(window.comesToHide("Queued"));
}

TEST(AgentPage, AQueuedMessageIsRemovedOrSentAtOnce)
{
    AgentWindow window;
    Files::write(inHome("claude"), R"(#!/bin/sh
box() { printf '──────\n❯ \n──────\n'; }
printf '\033]7501;state=working\033\\'
stty raw -echo; head -c 1 > /dev/null; stty sane
printf '\033]7501;state=idle\033\\'; box
while read -r line; do echo "got $line"; box; done
)",
                 0700);
    window.start({.argv = {inHome("claude")}, .name = "ada"});
    window.click("Queue a message for ada");
    for (const char* message : {"Never mind", "Stop and read this"}) {
        window.type(message);
        window.press("Return");
    }
    ASSERT_TRUE(window.comesToShow("2 queued"));
    window.click("Remove");
    ASSERT_TRUE(window.comesToHide("Never mind"));
    window.click("Send now");
    EXPECT_TRUE(window.comesToPrint("got Stop and read this"));
    EXPECT_FALSE(window.view().visibleText().contains("Never mind"));
    EXPECT_FALSE(window.shows("Queued"));
}

TEST(AgentPage, TextForAnAgentIsCopiedWhileItWaitsForAnAnswer)
{
    AgentWindow window;
    window.start(scriptedAgent("blocked:kind=permission"));
    ASSERT_TRUE(window.comesToPrint("ready"));
    ASSERT_TRUE(window.subtitleHas("Needs approval"));
    window.page().addToChat("one\ntwo");
    EXPECT_EQ(Clipboard::text(), "> one\n> two\n\n");
    EXPECT_TRUE(
        window.comesToShow("ada is waiting for your answer, so the text was copied instead. Answer it, then paste."));
    window.press("Return");

    Files::write(inHome("finish"), "");
    ASSERT_TRUE(window.subtitleHas("Finished")); // the turn that asked has ended
    window.page().annotate({"/shot.png", [](const auto& picture) { return "Too wide" + picture.value_or(""); }});
    const QString box = "──────\n❯\n──────\n";
    ASSERT_TRUE(window.comesToPrint("ready\n" + box + "Too wide\ngot Too wide\n" + box + "/shot.png"));
    window.openMenu("Session");
    window.choose("Agent's Own Voice Input");
    EXPECT_TRUE(window.comesToPrint("/shot.png/voice hold"));
}

// Voice input is the agents' own: the page's voice button takes no room, and what it would hear goes to its terminal
// with a blank after it.
TEST(AgentPage, TheVoiceButtonShowsNothingAndTypesIntoItsOwnTerminal)
{
    AgentWindow window;
    const QString first = window.start(
        {.argv = {"sh", "-c", "stty -echo; echo ready; while IFS= read -r line; do printf '[%s]\\n' \"$line\"; done"}});
    ASSERT_TRUE(window.comesToPrint("ready"));
    const auto button = [&]() -> VoiceButton* {
        for (QWidget* widget : window.window()->findChildren<QWidget*>()) {
            if (auto* found = dynamic_cast<VoiceButton*>(widget))
                return found;
        }
        return nullptr;
    };
    ASSERT_TRUE(button());
    EXPECT_FALSE(button()->isVisible());
    EXPECT_EQ(button()->target(), first);
    button()->insert("hello");
    window.press("Return");
    EXPECT_TRUE(window.comesToPrint("[hello ]"));

    const QString second = window.start({.argv = {"sh", "-c", "echo other; exec cat"}});
    ASSERT_TRUE(window.comesToPrint("other"));
    EXPECT_EQ(button()->target(), second);
}

// A browser note's snapshot path follows the note by itself a moment later. When the page has been left by then, or
// the terminal has ended, the path is kept on the clipboard and the notice says why; it is never lost.
TEST(AgentPage, ABrowserNotesSnapshotIsKeptWhenItsPageWasLeftOrItEnded)
{
    AgentWindow window;
    const QString address =
        window.start({.argv = {"sh", "-c", "echo ready; read -r line; echo \"got $line\"; exec cat"}, .name = "ada"});
    ASSERT_TRUE(window.comesToPrint("ready"));
    const PageNote note{"/shot.png", [](const auto& picture) { return "Too wide" + picture.value_or(""); }};
    window.page().annotate(note);
    // The page goes before the path is due: what was posted is handled, and no timer runs meanwhile.
    window.model().navigation().showHome();
    for (int turn = 0; turn < 20 && !Widgets::descendants<AgentView>(window.window()).isEmpty(); ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(Widgets::descendants<AgentView>(window.window()).isEmpty());
    ASSERT_TRUE(window.comesToShow("The page of ada was left before the text reached it, so the text was copied "
                                   "instead. Open it again, then paste."));
    EXPECT_EQ(Clipboard::text(), "/shot.png");
    window.press("Return");
    window.show(address);
    EXPECT_TRUE(window.comesToPrint("got Too wide"));
    EXPECT_FALSE(window.view().visibleText().contains("/shot.png"));

    window.press("ctrl+d");
    ASSERT_TRUE(window.subtitleHas("^Ended"));
    window.page().annotate(note);
    EXPECT_TRUE(window.comesToShow("ada has ended, so the text was copied instead."));
    EXPECT_TRUE(waitUntil([] { return Clipboard::text() == "/shot.png"; }));
}

TEST(AgentPage, TextForAnAgentWhoseMachineIsOutOfReachIsCopied)
{
    LoopbackSshd sshd;
    qputenv("PATH", QByteArray(sshd.binFolder().c_str()) + ':' + qgetenv("PATH"));
    AgentWindow window;
    await(window.model().runtime().addMachine(LoopbackSshd::target));
    window.start({.argv = {"sh", "-c", "echo ready; exec cat"}, .name = "far", .machine = "faraway"});
    ASSERT_TRUE(window.comesToPrint("ready"));

    sshd.goOffline();
    ASSERT_TRUE(window.comesToShow("faraway isn't connected, so this terminal takes no keys until it is."));
    window.page().addToChat("one");
    EXPECT_EQ(Clipboard::text(), "> one\n\n");
    EXPECT_TRUE(window.comesToShow(
        "faraway isn't connected, so the text for far was copied instead. Paste it once the machine is back."));
    window.saveScreenshots("agent-far-copied");
}

TEST(AgentPage, AnEndedTerminalShowsItsHistoryAndStatusAndStartsAgainOrIsCleared)
{
    AgentWindow window;
    const QString first = window.start({.argv = {"sh", "-c", "seq 300; read line; echo failed; exit 3"}});
    ASSERT_TRUE(window.comesToPrint("300"));
    EXPECT_FALSE(window.find("Send"));
    window.press("Return");
    ASSERT_TRUE(window.subtitleHas("^Exited .3."));
    EXPECT_FALSE(window.find("Stop"));
    ASSERT_TRUE(window.comesToPrint("300\n\nfailed"));
    // The history is drawn as it was written, the caret where it ends.
    EXPECT_TRUE(window.view().emulator().modes().cursorVisible);
    window.saveScreenshots("agent-ended");
    window.press("shift+Home");
    EXPECT_TRUE(window.comesToPrint("1\n2\n3\n"));

    window.click("Start again");
    window.click("Stop");
    EXPECT_NE(window.model().navigation().selection(), Selection::terminal(first));
    window.click("Clear");
    EXPECT_TRUE(waitUntil([&] { return !window.model().navigation().selection(); }));
    EXPECT_TRUE(window.model().runtime().terminals().isEmpty());
}

TEST(AgentPage, AToolThatIsntInstalledEndsOnAPageThatSaysSoAndLeadsToTheCodingTools)
{
    AgentWindow window;
    AppModel& model = window.model();
    model.starter().openProjects({makeRepository("code/kiln")});
    window.press(Command::newSession);
    window.type("Glaze the pots");
    window.press("Return");
    ASSERT_TRUE(waitUntil([&] { return model.navigation().selectedTerminal().has_value(); }));
    ASSERT_TRUE(window.subtitleHas("^Exited .127."));
    ASSERT_TRUE(window.comesToShow("Claude Code isn't installed on this computer."));
    EXPECT_TRUE(window.comesToPrint("claude: not found"));
    window.saveScreenshots("agent-tool-missing");
    window.click("Open Coding Tools");
    EXPECT_TRUE(waitUntil([&] { return model.navigation().mode() == Navigation::Mode::tools; }));
}

TEST(AgentPage, AnAgentThatEndsWithTheRuntimeIsNamedAndKeepsItsLastScreen)
{
    AgentWindow window;
    const QString address = window.start({.argv = {"sh", "-c", "echo last words; exec cat"}, .name = "scribe"});
    ASSERT_TRUE(window.comesToPrint("last words"));
    ASSERT_TRUE(waitUntil([&] { return await(window.model().runtime().read(address)).contains("last words"); }));
    await(window.model().runtime().readScreens());

    for (const auto& [folder, server] : runtimeServers(qgetenv("XDG_RUNTIME_DIR").toStdString()))
        ::kill(server, SIGKILL);
    ASSERT_TRUE(window.comesToShow("The Lumvane Runtime stopped, and scribe ended with it."));
    window.saveScreenshots("agent-ended-with-runtime");
    window.click("OK");
    EXPECT_TRUE(window.subtitleHas("^Stopped"));
    EXPECT_TRUE(window.comesToPrint("last words"));
    window.saveScreenshots("agent-ended-with-runtime-page");
}

TEST(AgentPage, TheSubtitleSaysWhereItRuns)
{
    AppModel model;
    RuntimeTerminal terminal{.address = "t1",
                             .state = RuntimeTerminal::State::live,
                             .status = AgentStatus{.state = AgentStatus::State::idle, .msg = ""}};
    const auto subtitle = [&] { return AgentView::subtitle(model.runtime(), model.tools(), terminal); };
    const QString word = subtitle().section("  ·  ", 0, 0);
    EXPECT_EQ(subtitle(), word + "  ·  t1  ·  " + Names::shown("shell"));

    terminal.status->msg = "Reading";
    terminal.cwd = "/elsewhere";
    // The program and the branch are named by others: each is marked and laid out apart.
    terminal.foreground = {.name = QStringLiteral(u"vi\u202E\nm"), .cwd = inHome("shop")};
    terminal.labels = {{{"lumvane.branch", QStringLiteral(u"agent\u202E/tax")}}};
    terminal.parent = "t0";
    EXPECT_EQ(subtitle(),
              word
                  + QStringLiteral(u"  ·  Reading  ·  t1  ·  \u2068vi‹RLO›‹LF›m\u2069  ·  ~/shop  ·  "
                                   u"\u2068agent‹RLO›/tax\u2069"));

    model.runtime().replace({{.address = "t0", .name = "", .state = RuntimeTerminal::State::live}});
    EXPECT_TRUE(subtitle().endsWith("  ·  started by " + Names::shown("t0")));
    model.runtime().replace({{.address = "t0", .name = "ada", .state = RuntimeTerminal::State::live}});
    EXPECT_TRUE(subtitle().endsWith("  ·  started by " + Names::shown("ada")));
    const RuntimeTerminal parent{
        .address = "t0", .name = "claude", .state = RuntimeTerminal::State::live, .argv = QStringList{"claude"}};
    model.runtime().own(parent, {{"lumvane.task", "plan"}});
    model.runtime().replace({parent});
    EXPECT_TRUE(subtitle().endsWith("  ·  started by " + Names::shown("plan")));
}

class RealAgentPage : public testing::TestWithParam<const char*> { };

TEST_P(RealAgentPage, TakesAPromptTypedIntoThePane)
{
    WITH_REAL_AGENTS();
    AgentWindow window;
    // The sidebar's first look at the tools runs each of them, and opencode's first start in a new home fails when
    // another one is still setting up its database.
    ASSERT_TRUE(waitUntil([&] { return window.model().tools().checked(); }));
    window.start({.argv = {GetParam()}, .task = "slow 1", .cwd = inHome("project")});
    ASSERT_TRUE(window.comesToPrint("Tick 1."));
    ASSERT_TRUE(window.subtitleHas("^(Idle|Finished)"));
    window.type("first line");
    window.press("shift+Return");
    window.type("second line");
    ASSERT_TRUE(window.comesToPrint("second line"));
    EXPECT_FALSE(window.view().visibleText().contains("first linesecond"));
    await(delay(300ms)); // an agent takes a Return that follows quick typing for part of a paste
    window.press("Return");
    ASSERT_TRUE(window.comesToPrint("print(\"hello\")"));
    window.saveScreenshots(QString("agent-") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(, RealAgentPage, testing::Values("claude", "codex", "opencode"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace lumvane::test
