/*
 * Lays out small trees of views in a Screen of a fixed size and compares the resulting pixel
 * geometry with numbers worked out by hand. The tests keep plain pointers to the views they hand
 * over, so that they can measure them after layout. Where a test changes a Live value, it lets the
 * window settle before it measures again, since the layout follows the value and not the call. The
 * last two tests go on to whole pages: window titles, the settings command and a side column that
 * is dragged.
 */
#include "base/Lists.h"
#include "support/ui/Screen.h"
#include "ui/kit/Kit.h"

#include <QWindow>

namespace lumvane::test {
namespace {

View* box(int width, int height)
{
    return make<View>().fixedSize(width, height);
}

TEST(KitLayout, TheWidestChildGivesWayAndARigidOneDoesNot)
{
    Text* title = make<Text>(QString("word ").repeated(40)).lines(1);
    Text* detail = make<Text>("a detail of some length").rigid();
    const Screen screen(Row{title, Spacer{}, detail}, {260, 100});

    // The rigid text keeps its full hint, so the title bears the whole shortage and is elided.
    // QRect::right() is left + width - 1, hence 259 in a window 260 wide.
    EXPECT_EQ(detail->width(), detail->sizeHint().width());
    EXPECT_EQ(detail->geometry().right(), 259);
    EXPECT_TRUE(title->shownText().endsWith("…"));
}

TEST(KitLayout, WhatFillsSharesEquallyUpToItsLimit)
{
    View* first = Row{make<Text>("a longer one")}.fillWidth();
    View* second = Row{make<Text>("b")}.fillWidth();
    View* capped = make<View>().fillWidth().maxWidth(40);
    const Screen screen(Row{first, second, capped}.spacing(10), {460, 100});

    // Two gaps of 10 leave 440. An equal third, about 146, is more than the capped view may take,
    // so it stops at 40 and the other two halve the remaining 400. The longer text in the first
    // row earns it nothing.
    EXPECT_THAT((QList{first->width(), second->width(), capped->width()}), testing::ElementsAre(200, 200, 40));
}

TEST(KitLayout, WhatShowsNothingTakesNeitherRoomNorSpacing)
{
    const Live<QString> error;
    const Live<bool> shown;
    View* last = box(10, 10);
    const Screen screen(
        Column{box(10, 10), Column{make<ErrorLine>(error)}.padding(20), box(10, 30)->visibleWhen(shown), last});
    // Only the first box (10) and one gap (8) come before the last. The column around the empty
    // error line gives up its padding of 20 too.
    EXPECT_EQ(last->y(), 18);

    shown.set(true);
    settle();
    // 10 + 8 + 30 + 8: the box that now shows brings one gap with it.
    EXPECT_EQ(last->y(), 56);

    error.set("It failed.");
    settle();
    // The error adds a gap of 8, padding of 20 above and below, and the height of its text, which
    // depends on the font and so leaves only a lower bound.
    EXPECT_GT(last->y(), 56 + 8 + 40);
}

TEST(KitLayout, WrappedTextMakesItsRowTaller)
{
    const Live<QString> detail("Short.");
    View* row = make<BandRow>("Title", detail, make<Button>("Review"));
    const Screen screen(make<ScrollArea>(Column{row}), {300, 600});
    EXPECT_EQ(row->height(), 44);

    detail.set(QString("A sentence that goes on. ").repeated(8));
    // The text is looked up by what it shows now, so this has to come after the value has changed.
    const QWidget* text = screen.get(*detail);
    EXPECT_GT(row->height(), 100);
    EXPECT_EQ(text->height(), text->heightForWidth(text->width()));
    EXPECT_EQ(row->height(), screen.get("Title")->height() + 2 + text->height()); // no room above or below
    EXPECT_EQ(screen.get("Review")->width(), screen.get("Review")->sizeHint().width());
}

// A text beside a field of several lines stands on the field's first line, not on its middle.
TEST(KitLayout, ARowOnTheFirstBaselineTakesAFieldsFirstLine)
{
    const Live<QString> note(QString("one\ntwo\nthree\nfour"));
    TextArea* field = make<TextArea>("Note", note).plain().lines(1, 8);
    Text* label = make<Text>("Note:");
    const Screen screen(Row{label, field}.alignBaseline(), {400, 300});
    settle();
    const auto baselineOf = [&](const QWidget* widget, int within) {
        return widget->mapTo(screen.window(), QPoint(0, within)).y();
    };
    // Makes sure that the field really stands several lines tall; in a field of one line, the
    // first line and the middle would be the same place.
    EXPECT_GT(field->height(), 3 * field->fontMetrics().height());
    EXPECT_EQ(baselineOf(label, label->baseline()),
              baselineOf(field, field->viewport()->y() + field->fontMetrics().ascent()));
}

TEST(KitLayout, AFlowBreaksOnlyPastItsRightEdge)
{
    const QList<View*> boxes{box(50, 10), box(58, 20), box(200, 10), box(10, 10)};
    const Screen screen(FlowRow{boxes[0], boxes[1], boxes[2], boxes[3]}.spacing(12), {120, 100});

    // 50 + 12 + 58 is exactly 120, which still fits. The box of 200 is wider than the window and
    // gets a line to itself. Lines are 4 apart: 20 + 4 = 24, then 24 + 10 + 4 = 38.
    EXPECT_EQ(boxes[1]->pos(), QPoint(62, 0));
    EXPECT_EQ(boxes[2]->pos(), QPoint(0, 24));
    EXPECT_EQ(boxes[3]->pos(), QPoint(0, 38));
}

TEST(KitLayout, APageNamesItsWindowAndReachesSettings)
{
    const Live<QString> title("100% [*]");
    const Live<double> width(400);
    View* side = make<SideColumn>(make<Text>("Side"), width, 300, 620);
    const Screen screen(make<Page>().title(title).body(make<View>().fill()).side(side));
    int opened = 0;
    Shortcuts::action(Command::settings, "Settings…", screen.window(), [&] { ++opened; });

    screen.click("Settings");
    screen.press(Qt::Key_Comma, Qt::ControlModifier);

    // Once by the click and once by the keys.
    EXPECT_EQ(opened, 2);
    // In a widget's title Qt takes [*] for the place of its mark for unsaved changes. The title is
    // therefore read from the QWindow, where that has been dealt with and the brackets must still
    // stand.
    EXPECT_EQ(screen.window()->windowHandle()->title(), "100% [*] — Lumvane");
    // A page without a name, or with the application's own, must not give a title with a dangling
    // dash or the name twice.
    const std::pair<const char*, const char*> names[]{
        {"Home", "Home — Lumvane"}, {"Lumvane", "Lumvane"}, {"", "Lumvane"}};
    for (const auto& [page, window] : names) {
        title.set(page);
        settle();
        EXPECT_EQ(screen.window()->windowHandle()->title(), window);
    }
    // The hairline comes on top of the width of the column's content.
    EXPECT_EQ(side->width(), 401);
    width.set(550);
    settle();
    EXPECT_EQ(side->width(), 551);
}

TEST(KitLayout, DraggingASqueezedSideColumnStartsFromTheWidthTheUserChose)
{
    const Live<double> width(560);
    const Screen screen(
        make<Page>().body(make<View>().fill()).side(make<SideColumn>(make<Text>("Side"), width, 300, 900)), {700, 400});
    // The handle is recognised by its cursor, as nothing else about it is known here.
    QWidget* handle =
        Lists::first(screen.window()->findChildren<QWidget*>(), [](const QWidget* widget) {
            return widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::SplitHCursor;
        }).value_or(nullptr);
    ASSERT_TRUE(handle);
    // The drag proves something only if the column is narrower than the 560 it asks for.
    ASSERT_LT(Widgets::descendants<SideColumn>(screen.window()).value(0)->width(), 560);
    // Each event carries its offset from the same starting point, so dx is the whole way since the
    // press and not a step.
    const auto send = [handle](QEvent::Type type, int dx) {
        const QPointF local(3 + dx, 100);
        QMouseEvent event(type, local, handle->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, 0);
    send(QEvent::MouseMove, -4);
    EXPECT_EQ(*width, 560);
    send(QEvent::MouseMove, -100);
    // The column is on the right, so dragging left widens it: 560 + 100. Counting from the
    // squeezed width would give less, and taking the first 4 pixels off would give 656.
    EXPECT_EQ(*width, 660);
}

} // namespace
} // namespace lumvane::test
