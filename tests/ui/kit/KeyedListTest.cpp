/*
 * Drives keyed lists and switchers inside real windows and checks what survives a change of their
 * data. The tests set a Live value, then look at the texts, positions and widget identities on the
 * screen. Rows are matched to items by id, so a widget is expected to outlive a rename or a move
 * of its item. Counters in the row builders show how many rows a lazy list creates and when.
 */
#include "support/ui/Screen.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"

#include <QScrollBar>

namespace lumvane::test {
namespace {

using testing::ElementsAre;

struct Item {
    int id = 0;
    QString title;
    // Compares the title as well as the id, so a renamed item differs from its old self though its
    // key is the same.
    bool operator==(const Item&) const = default;
};

// Both ends are included: numbered(-79, 100) gives 180 items, and a first above last gives none.
QList<Item> numbered(int first, int last)
{
    QList<Item> items;
    for (int id = first; id <= last; ++id)
        items.append({id, QString("Row %1").arg(id)});
    return items;
}

// The text is bound to the title and follows a rename, while the menu reads the title at the time
// it is filled. The fixed height of 20 is what the scroll positions in the tests are worked out
// from.
Child itemRow(Live<Item> item)
{
    return make<Clickable>(make<Text>(item.of(&Item::title)).fillWidth(), Action())
        .fixedHeight(20)
        .contextMenu([=](Menu& menu) { menu.note(item->title); });
}

// Eager and lazy lists behave alike.
class KitList : public testing::TestWithParam<bool> {
protected:
    RowList& makeList()
    {
        RowList& made = make<KeyedList<Item>>(items, &Item::id, itemRow);
        return GetParam() ? made.lazy() : made;
    }

    int yOnScreen(const QString& title) const { return screen.get(title)->mapTo(screen.window(), QPoint()).y(); }

    // Must stay declared before area, whose initializer calls makeList() and so reads items;
    // screen in turn needs area.
    Live<QList<Item>> items{numbered(1, 100)};
    ScrollArea* area = make<ScrollArea>(makeList());
    Screen screen{area, {300, 200}};
};

INSTANTIATE_TEST_SUITE_P(EagerAndLazy, KitList, testing::Bool());

TEST_P(KitList, AnUpdateKeepsFocusHoverScrollAndAnOpenMenu)
{
    area->verticalScrollBar()->setValue(1000);
    const QPointer<Clickable> row = dynamic_cast<Clickable*>(screen.get("Row 53"));
    row->setFocus();
    screen.hover("Row 53");
    ASSERT_TRUE(waitUntil(row->hovering()));

    QList<Item> changed = *items;
    // Index 52 holds id 53, the row with focus and hover. The swap below exchanges Rows 56 and 57,
    // and dropping Row 100 leaves 1980 pixels of rows, still enough for a scroll value of 1000.
    changed[52].title = "Renamed";
    changed.swapItemsAt(55, 56);
    changed.removeLast();
    items.set(changed);
    EXPECT_EQ(screen.get("Renamed"), row);
    EXPECT_TRUE(row->hasFocus());
    EXPECT_TRUE(*row->hovering());
    EXPECT_EQ(area->verticalScrollBar()->value(), 1000);
    EXPECT_LT(yOnScreen("Row 57"), yOnScreen("Row 56"));

    screen.openContextMenu("Renamed");
    items.set(numbered(1, 100));
    // The title is back to "Row 53" by now, but the open menu keeps the note it was filled with.
    EXPECT_THAT(Screen::menuTitles(), ElementsAre("Renamed"));
}

TEST_P(KitList, RowsThatArriveAboveLeaveThoseInSightInPlace)
{
    // Not a multiple of 20, so the row at the top is cut: Row 53 starts at 1040 and shows at 35.
    // The 80 rows added above it take 1600 pixels, which the scroll position has to make up for.
    area->verticalScrollBar()->setValue(1005);
    const QPointer<QWidget> row = screen.get("Row 53");
    const int before = yOnScreen("Row 53");

    items.set(numbered(-79, 100));

    EXPECT_EQ(yOnScreen("Row 53"), before);
    EXPECT_EQ(screen.get("Row 53"), row);
}

TEST_P(KitList, FollowsItsEndUntilTheUserScrollsAway)
{
    area->followsEnd().scrollToEnd();
    items.set(numbered(1, 120));
    // The last of 120 rows starts at 2380 and the view at 2400 - 200 = 2200, which leaves 180.
    EXPECT_EQ(yOnScreen("Row 120"), 180);

    area->verticalScrollBar()->setValue(500);
    items.set(numbered(1, 130));
    settle();
    EXPECT_EQ(area->verticalScrollBar()->value(), 500);
}

TEST_P(KitList, ShowsRepeatedKeysAndShrinksToNothing)
{
    area->verticalScrollBar()->setValue(1500);
    // Both items have the key 1, yet each needs a row of its own. The content also becomes far
    // shorter than the scroll position of 1500.
    items.set({{1, "One"}, {1, "Twin"}});
    EXPECT_THAT(screen.texts(), ElementsAre("One", "Twin"));
    items.set({});
    EXPECT_THAT(screen.texts(), testing::IsEmpty());
}

TEST(KitLazyList, CreatesOnlyTheRowsNearTheViewport)
{
    enum class Shape { column, grid, flow };
    // 5000 rows 20 high, two to a line in the grid and the flow; the flow's lines are 10 apart.
    const std::map<Shape, int> heights{{Shape::column, 100'000}, {Shape::grid, 50'000}, {Shape::flow, 74'990}};
    for (const auto& [shape, height] : heights) {
        int built = 0;
        RowList* list = make<KeyedList<Item>>(numbered(1, 5000), &Item::id, [&](Live<Item> item) {
                            ++built;
                            Child row = itemRow(item);
                            row.widget()->setFixedWidth(140);
                            return row;
                        }).lazy();
        if (shape == Shape::grid)
            list->grid(140);
        if (shape == Shape::flow) {
            list->flow();
            auto* lines = static_cast<FlowLayout*>(list->layout());
            lines->setLineGap(10);
            lines->setItemWidth(140);
        }
        const Screen screen(make<ScrollArea>(list), {300, 200});
        EXPECT_EQ(list->height(), height);

        list->reveal("4000");
        EXPECT_FALSE(screen.get("Row 4000")->visibleRegion().isEmpty());
        // Counts the rows made at the start as well as those made around Row 4000, so revealing a
        // distant row must not build the ones in between.
        EXPECT_LT(built, 200);
    }
}

TEST(KitLazyList, MakesTheRowsInSightBeforeThoseAroundThem)
{
    QStringList built;
    RowList& list = make<KeyedList<Item>>(numbered(1, 100), &Item::id, [&](Live<Item> item) {
                        built << item->title;
                        return itemRow(item);
                    }).lazy();
    QWidget window;
    Column{make<ScrollArea>(list)}.attachTo(&window);
    window.resize(300, 200); // ten rows
    window.show();
    // Delivers what is already posted without running the event loop, so rows left for later turns
    // are not built yet. waitUntil below then lets them arrive.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(built.contains("Row 12")) << built.size();
    EXPECT_TRUE(waitUntil([&] { return built.contains("Row 20"); }));
}

// A page is built away from the window, at no size of its own. Laid out in such a size, a grid would have one column
// and leave out the rows at its end, to make them again once it has its room.
TEST(KitLazyList, InAPageThatIsSwitchedInMakesEachRowOnce)
{
    QMap<int, int> built;
    const auto page = [&](bool shown) -> Child {
        if (!shown)
            return make<Text>("Empty");
        RowList& grid = make<KeyedList<Item>>(numbered(1, 5), &Item::id, [&](Live<Item> item) -> Child {
                            ++built[item->id];
                            return make<Text>(item.of(&Item::title)).fixedHeight(300);
                        }).lazy();
        return make<ScrollArea>(grid.grid(400));
    };
    const Live<bool> shown(false);
    const Screen screen(make<Switcher>([=] { return *shown; }, page).fill(), {1000, 400});

    // The builder's lambda holds a copy of shown, and copies share one value, so setting it here
    // switches the page.
    shown.set(true);
    EXPECT_TRUE(screen.shows("Row 5"));
    // The map is ordered by id and has an entry only for rows that were built, so five ones mean
    // that no row was left out or made twice.
    EXPECT_THAT(built.values(), ElementsAre(1, 1, 1, 1, 1));
}

// Counts the times that a widget is given another size.
class Resizes : public QObject {
public:
    // Counting starts here, so create it once the widget has had its first layout.
    explicit Resizes(QWidget* widget) { widget->installEventFilter(this); }

    int count = 0;

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Resize ? 1 : 0;
        // Lets the event through, so the widget still handles its own resize.
        return false;
    }
};

// Rows added in the turns to come leave those above them alone: laid out before the list itself had grown, each
// turn would squeeze every row into the list's old height and then stretch it back.
TEST(KitGrowingList, LeavesTheRowsAboveTheNewOnesAsTheyWere)
{
    const Live<QList<Item>> items(numbered(1, 10));
    const Screen screen(
        make<ScrollArea>(make<KeyedList<Item>>(
            items, &Item::id, [](Live<Item> item) -> Child { return make<Text>(item.of(&Item::title)); })),
        {300, 200});
    const Resizes first(screen.get("Row 1"));
    for (int last = 20; last <= 100; last += 10) {
        items.set(numbered(1, last));
        // Lets each batch of ten be laid out by itself; otherwise the nine updates could merge
        // into a single layout.
        settle();
    }
    EXPECT_TRUE(screen.shows("Row 100"));
    EXPECT_EQ(first.count, 0);
}

TEST(KitSwitcher, RebuildsOnlyWhenItsKeyChanges)
{
    const Live<int> number(1);
    const Live<std::optional<QString>> name;
    // The key is a whole-number division: 1 and 2 both give 0 and keep the page, 10 gives 1 and
    // replaces it, and 20 gives 2, for which the builder returns an empty Child.
    const Screen screen(Column{
        make<Switcher>([=] { return *number / 10; },
                       [](int tens) -> Child { return tens == 2 ? Child() : make<Text>(QString::number(tens)); }),
        make<IfPresent<QString>>(name, [](Live<QString> present) -> Child { return make<Text>(present); }),
    });
    const QPointer<QWidget> first = screen.get("0");

    number.set(2);
    name.set("Ada");
    EXPECT_THAT(screen.texts(), ElementsAre("0", "Ada"));
    EXPECT_TRUE(first);

    number.set(10);
    name.set({});
    EXPECT_THAT(screen.texts(), ElementsAre("1"));
    // The QPointer turns null once its widget is deleted, which shows that the old page is gone
    // and not just hidden.
    EXPECT_FALSE(first);

    number.set(20);
    EXPECT_THAT(screen.texts(), testing::IsEmpty());
}

} // namespace
} // namespace lumvane::test
