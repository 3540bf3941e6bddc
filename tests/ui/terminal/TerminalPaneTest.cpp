#include "ui/terminal/TerminalPane.h"

#include "base/Settings.h"
#include "support/LoopbackSshd.h"
#include "support/RuntimeFixture.h"
#include "support/ScriptedRuntime.h"
#include "support/ui/Screen.h"
#include "ui/kit/Button.h"
#include "ui/terminal/TerminalView.h"

namespace lumvane::test {
namespace {

struct TerminalPaneTest : testing::Test {
    void show(const QString& shown)
    {
        address.set(shown);
        settle();
    }

    QString everything() const { return QString::fromStdString(pane->view().emulator().text(2000)); }

    testing::AssertionResult comesToShow(const QString& text) const
    {
        if (waitUntil([&] { return everything().contains(text); }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << everything();
    }

    RuntimeFixture runtime;
    const Live<QString> address;
    const Live<bool> live{true};
    TerminalPane* pane = make<TerminalPane>(runtime.store, address, live);
    Screen screen{pane};
};

TEST_F(TerminalPaneTest, TheProgramFollowsTheGrid)
{
    const auto size = [&] {
        return QString("%1 %2.").arg(pane->view().grid().height()).arg(pane->view().grid().width());
    };
    show(runtime.run("echo ready; while read line; do echo $(stty size).; done"));
    ASSERT_TRUE(comesToShow("ready"));
    screen.press(Qt::Key_Return);
    const QString before = size();
    EXPECT_TRUE(comesToShow(before));

    settings().terminalFontSize.setValue(20);
    screen.press(Qt::Key_Return);
    EXPECT_NE(size(), before);
    EXPECT_TRUE(comesToShow(size()));
}

// A program that draws for its size whenever that changes, as full-screen programs do.
TEST_F(TerminalPaneTest, ShowsExactlyWhatTheProgramDrewForItsSizeAfterResizing)
{
    // The signal only wakes the program, which draws between its ticks whenever its size is not the one it drew for.
    // Drawing in the handler instead would let a second signal break into a drawing: the handler's drawing for the
    // new size would come first, and the rest of the older one after it, with the program taking it for the new one.
    show(runtime.run(R"sh(draw() {
    drawn=$(stty size)
    set -- $drawn
    printf '\033[H\033[2J%s\r\nsize %s %s' "$(printf "%$2s" '' | sed 's/ /─/g')" "$1" "$2"
}
trap : WINCH
i=0
while :; do
    [ "$(stty size)" = "$drawn" ] || draw
    i=$((i+1))
    printf '\0337\033[4;1Htick %s\033[K\0338' $i
    sleep 0.01 & wait
done)sh"));
    // The rule and the size that the program drew last, and below them the line that it keeps writing.
    const auto isDrawn = [&](const QString& text) {
        const QSize grid = pane->view().grid();
        const QRegularExpression drawn(
            QString("\\A─{%1}\nsize %2 %1\n\ntick \\d+\\z").arg(grid.width()).arg(grid.height()));
        return drawn.match(text).hasMatch();
    };
    ASSERT_TRUE(waitUntil([&] { return isDrawn(pane->view().visibleText()); })) << pane->view().visibleText();

    for (const QSize size : {QSize(1400, 900), QSize(420, 260), QSize(1500, 950), QSize(600, 300), QSize(700, 420)}) {
        screen.window()->resize(size);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return isDrawn(pane->view().visibleText()); })) << pane->view().visibleText();
    ASSERT_TRUE(waitUntil([&] { return isDrawn(await(runtime.store.read(*address)).trimmed()); }))
        << await(runtime.store.read(*address));

    // Nothing of a rule drawn for another width is left on the glass: the rule reaches the last column, and the empty
    // row below the size shows only the ground.
    settle();
    const QImage painted = pane->view().grab().toImage();
    const QRgb ground = painted.pixel(0, painted.height() - 1);
    const auto lastPaintedColumn = [&](int row) {
        for (int column = pane->view().grid().width() - 1; column >= 0; --column) {
            const QRectF cell = pane->view().cellRect(row, column);
            const QRect pixels =
                QRectF(cell.topLeft() * painted.devicePixelRatio(), cell.size() * painted.devicePixelRatio())
                    .toAlignedRect()
                    .adjusted(1, 1, -1, -1); // at a fractional scale, a cell in points reaches into its neighbours
            for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
                for (int x = pixels.left(); x <= pixels.right(); ++x) {
                    if (painted.pixel(x, y) != ground)
                        return column;
                }
            }
        }
        return -1;
    };
    EXPECT_EQ(lastPaintedColumn(0), pane->view().grid().width() - 1);
    EXPECT_EQ(lastPaintedColumn(2), -1);
    saveScreenshots(pane->window(), "terminal-redrawn");
}

TEST_F(TerminalPaneTest, APasteForTheTerminalBeforeLandsNowhere)
{
    const QString first = runtime.run("echo first; exec cat");
    const QString second = runtime.run("echo second; exec cat");
    show(first);
    ASSERT_TRUE(comesToShow("first"));
    show(second);
    ASSERT_TRUE(comesToShow("second"));

    TerminalPane::paste(first, "late");
    TerminalPane::paste(second, "meant");
    ASSERT_TRUE(comesToShow("meant"));
    EXPECT_EQ(everything(), "second\nmeant");
}

// The program is told once, as the pane attaches, that it has the focus; where the user's keyboard goes later is not
// its business.
TEST_F(TerminalPaneTest, TellsTheProgramOfItsFocusOnlyOnAttaching)
{
    show(runtime.run(R"sh(stty raw -echo; printf '\033[?1004h'; echo ready
while true; do printf '<%s>' "$(dd bs=1 count=1 2>/dev/null | od -An -c | tr -d ' ')"; done)sh"));
    ASSERT_TRUE(comesToShow("ready"));
    pane->view().clearFocus();
    settle();
    pane->view().setFocus();
    settle();
    TerminalPane::paste(*address, "x");
    ASSERT_TRUE(comesToShow("<x>"));
    EXPECT_EQ(everything().count("<033><[>"), 1) << everything();
    EXPECT_FALSE(everything().contains("<O>")) << everything();
}

// On a runtime that only replays at the asked size, the terminal still takes the pane's.
TEST(TerminalPaneAttaching, SendsItsSizeAndThenItsFocus)
{
    ScriptedRuntime runtime;
    RuntimeStore store{PrivateRuntime::quickOptions()};
    auto starting = store.start();
    runtime.greet();
    const QJsonArray terminals{QJsonObject{{"address", "a"}, {"state", "live"}}};
    runtime.reply("events.subscribe", QJsonObject{{"channel", 1}, {"terminals", terminals}});
    runtime.reply("terminal.list", QJsonObject{{"terminals", terminals}});
    runtime.reply("machine.list", QJsonObject{{"machines", QJsonArray()}});
    runtime.reply("templates.list", QJsonObject{{"templates", QJsonArray()}});
    await(std::move(starting));

    const Live<QString> address{"a"};
    const Live<bool> live{true};
    TerminalPane* pane = make<TerminalPane>(store, address, live);
    const Screen screen{pane};
    const QJsonObject params = runtime.reply("terminal.attach", QJsonObject{{"channel", 7}});
    std::vector<Frame> sent;
    ASSERT_TRUE(waitUntil([&] {
        sent = runtime.frames();
        std::erase_if(sent, [](const Frame& frame) { return frame.channel != 7; });
        return !sent.empty() && sent.back().kind == Frame::Kind::focus;
    }));
    const QSize grid = pane->view().grid();
    EXPECT_EQ(params["cols"].toInt(), grid.width());
    EXPECT_THAT(sent,
                testing::ElementsAre(Frame::resize(7, grid.width(), grid.height()),
                                     Frame{7, Frame::Kind::focus, std::string(1, '\1')}));
}

TEST_F(TerminalPaneTest, AttachesAgainWhenTheLinkIsBackAndDrawsTheHistoryOnce)
{
    show(runtime.run("seq 100; echo ready; exec cat"));
    ASSERT_TRUE(comesToShow("ready"));
    const QString before = everything();
    pane->view().feed("stale");

    await(runtime.store.start());
    ASSERT_TRUE(waitUntil([&] { return everything() == before; })) << everything();
    TerminalPane::paste(*address, "again");
    EXPECT_TRUE(comesToShow("ready\nagain"));
}

// The pane learns that its terminal ended only as it attaches again after the link is back: the history takes the
// place of what it showed, once.
TEST_F(TerminalPaneTest, ATerminalThatEndedWhileTheLinkWasAwayShowsItsHistoryOnce)
{
    const QString ended = runtime.run("seq 3; echo ready; read line");
    show(ended);
    ASSERT_TRUE(comesToShow("ready"));
    TerminalPane::paste(ended, "\n");
    ASSERT_TRUE(waitUntil([&] { return !runtime.store.terminal(ended)->live(); }));
    pane->view().feed("stale");

    await(runtime.store.start());
    ASSERT_TRUE(waitUntil([&] { return everything().contains("ready") && !everything().contains("stale"); }))
        << everything();
    EXPECT_EQ(everything().count("ready"), 1) << everything();
    EXPECT_TRUE(everything().startsWith("1\n2\n3\nready")) << everything();
}

TEST_F(TerminalPaneTest, ShowsTheHistoryOfAnEndedTerminalAndWhyAnotherCannotBeShown)
{
    const QString ended = runtime.run("seq 100");
    ASSERT_TRUE(waitUntil([&] { return !runtime.store.terminal(ended)->live(); }));
    show(ended);
    ASSERT_TRUE(comesToShow("99\n100"));
    EXPECT_TRUE(everything().startsWith("1\n2\n"));

    const QString why = failureOf(runtime.store.read("t999"));
    show("t999");
    ASSERT_TRUE(comesToShow(why));
    EXPECT_EQ(everything().trimmed(), why);
}

// Whatever the terminal showed while it ran goes as it ends, also when there is no history to draw in its place.
TEST_F(TerminalPaneTest, AnEndedTerminalStartsFromAClearScreen)
{
    const QString gone = runtime.run("echo ready; read line");
    show(gone);
    ASSERT_TRUE(comesToShow("ready"));
    TerminalPane::paste(gone, "\n");
    ASSERT_TRUE(waitUntil([&] { return !runtime.store.terminal(gone)->live(); }));
    await(runtime.store.remove(gone));
    live.set(false);
    EXPECT_TRUE(waitUntil([&] { return everything().isEmpty(); })) << everything();
}

// A running program takes Tab, as a shell completes with it; an ended terminal takes no typing, and Tab moves on.
TEST(TerminalPaneKeys, TabStaysInARunningTerminalAndMovesOnFromAnEndedOne)
{
    RuntimeFixture runtime;
    const QString running = runtime.run("echo ready; cat");
    const QString ended = runtime.run("seq 3");
    ASSERT_TRUE(waitUntil([&] { return !runtime.store.terminal(ended)->live(); }));
    const Live<QString> address(running);
    TerminalPane* pane = make<TerminalPane>(runtime.store, address, true);
    const Screen screen(Column{pane, make<Button>("Next")});
    const auto shown = [&](const QString& text) {
        return waitUntil([&] { return pane->view().visibleText().contains(text); });
    };
    ASSERT_TRUE(shown("ready"));
    pane->view().setFocus();
    screen.press(Qt::Key_Tab);
    EXPECT_TRUE(pane->view().hasFocus());

    address.set(ended);
    ASSERT_TRUE(shown("3"));
    pane->view().setFocus();
    screen.press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), screen.get("Next"));
}

TEST(FarTerminalPane, TakesNoKeysWhileItsMachineIsOutOfReach)
{
    LoopbackSshd sshd;
    qputenv("PATH", QByteArray(sshd.binFolder().c_str()) + ':' + qgetenv("PATH"));
    RuntimeFixture runtime;
    await(runtime.store.addMachine(LoopbackSshd::target));
    const Live<QString> address{await(
        runtime.store.start({.argv = {"sh", "-c", "echo ready; exec cat"}, .name = "far", .machine = "faraway"}))};
    const Live<bool> live{true};
    TerminalPane* pane = make<TerminalPane>(runtime.store, address, live);
    const Screen screen{pane};
    const auto shows = [&](const QString& text) { return pane->view().visibleText().contains(text); };
    ASSERT_TRUE(waitUntil([&] { return shows("ready"); }));
    constexpr auto refusal = "faraway isn't connected, so this terminal takes no keys until it is.";
    EXPECT_FALSE(screen.shows(refusal));

    sshd.goOffline();
    ASSERT_TRUE(waitUntil([&] { return screen.shows(refusal); }));
    EXPECT_FALSE(pane->view().isEnabled());
    saveScreenshots(pane->window(), "terminal-far-offline");

    sshd.goOnline();
    ASSERT_TRUE(waitUntil([&] { return !screen.shows(refusal) && pane->view().isEnabled(); }));
    ASSERT_TRUE(waitUntil([&] {
        TerminalPane::paste(*address, "back\n");
        return runtime.waitForScreen(*address, "back", 1s);
    }));
}

} // namespace
} // namespace lumvane::test
