#include "ui/terminal/TerminalPane.h"

#include "base/Settings.h"
#include "support/RuntimeFixture.h"
#include "support/ui/Screen.h"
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

} // namespace
} // namespace lumvane::test
