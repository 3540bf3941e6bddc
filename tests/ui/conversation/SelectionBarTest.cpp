/*
 * Drags and clicks over texts, a field and a terminal, and checks when the bar with the "Quote"
 * action appears, what it hands to the action and where it is placed. The region wrapped by
 * selectionActions holds three kinds of content, while one more text stands outside it for
 * comparison. The steps of the first test build on each other: every successful "Quote" appends to
 * one list, which is compared in order at the end.
 */
#include "ui/conversation/SelectionBar.h"

#include "support/Test.h"
#include "support/ui/Screen.h"
#include "ui/kit/Kit.h"
#include "ui/terminal/TerminalView.h"

#include <QTest>

namespace lumvane::test {
namespace {

// Selects along one line of text: the press lies at the left edge, 8 down, and length is how far
// the pointer goes to the right.
void drag(QWidget* widget, int length)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, {1, 8});
    QTest::mouseMove(widget, {1 + length, 8});
    QTest::mouseRelease(widget, Qt::LeftButton, {}, {1 + length, 8});
}

TEST(SelectionBar, OffersWhatTheMouseSelectedInItsRegionOnly)
{
    QStringList taken;
    const SelectionAction quote{"Quote", HeaderIcon::plus, [&](const QString& text) { taken << text; }};
    TerminalView* terminal = make<TerminalView>(13);
    const Stack region =
        Column{make<Text>("Inside").selectable(), make<TextField>("Field", Live<QString>("Typed")), terminal};
    const Screen screen(Column{make<Text>("Outside").selectable(), selectionActions(region, QList{quote})});

    // "Outside" can be selected but isn't in the region; "Field" is in the region, but its
    // selection brings no bar.
    for (const char* name : {"Outside", "Field"}) {
        drag(screen.get(name), 200);
        EXPECT_FALSE(screen.shows("Quote")) << name;
    }
    drag(screen.get("Inside"), 200);
    EXPECT_TRUE(screen.shows("Quote"));
    // Its glyph and its title in 12 points, 5 above and below.
    const int line = std::max(qCeil(QFontMetricsF(Theme::font(12, QFont::Medium)).height()), headerIconSize);
    EXPECT_EQ(screen.get("Quote")->height(), line + 10);
    saveScreenshots(screen.window(), "selection-bar");
    // A key puts the bar away without running the action, so nothing is added to the list.
    screen.press(Qt::Key_Down);
    EXPECT_FALSE(screen.shows("Quote"));
    drag(screen.get("Inside"), 200);
    screen.click("Quote");
    EXPECT_FALSE(screen.shows("Quote"));

    // A busy machine may hand over a whole double click before the click before it is finished.
    QWidget* inside = screen.get("Inside");
    QTest::mouseClick(inside, Qt::LeftButton, {}, {4, 8});
    QTest::mouseDClick(inside, Qt::LeftButton, {}, {4, 8});
    QTest::mouseRelease(inside, Qt::LeftButton, {}, {4, 8});
    screen.click("Quote");

    terminal->feed("one two");
    QTest::mouseDClick(terminal, Qt::LeftButton, {}, {4, 8});
    QTest::mouseRelease(terminal, Qt::LeftButton, {}, {4, 8});
    settle();
    // The click after the double click counts as the third and widens the selection from a word to
    // the line, hence "one two" below.
    QTest::mouseClick(terminal, Qt::LeftButton, {}, {4, 8});
    screen.click("Quote");

    // A program that has the mouse copies the text itself, a moment later.
    terminal->feed("\x1b[?1002h");
    // Mode 1002 has the terminal report presses and drags to the program, so the drag brings no
    // bar until the clipboard changes.
    drag(terminal, 200);
    EXPECT_FALSE(screen.shows("Quote"));
    Clipboard::copy("Copied");
    screen.click("Quote");
    EXPECT_EQ(taken, (QStringList{"Inside", "Inside", "one two", "Copied"}));
}

TEST(SelectionBar, StaysInsideItsRegion)
{
    // The bar's top lies 44 above the point (55 - 44 = 11), but 54 is too near the top, so it goes
    // 18 below (72). Sideways it keeps 8 from the edges: 400 - 100 - 8 = 292. In a region narrower
    // than the bar the left edge wins.
    EXPECT_EQ(SelectionBar::place({100, 30}, {10, 54}, 400), QPoint(8, 72));
    EXPECT_EQ(SelectionBar::place({100, 30}, {390, 55}, 400), QPoint(292, 11));
    EXPECT_EQ(SelectionBar::place({100, 30}, {90, 200}, 90), QPoint(8, 156));
}

} // namespace
} // namespace lumvane::test
