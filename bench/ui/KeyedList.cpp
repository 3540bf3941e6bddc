#include "support/Bench.h"
#include "support/ui/Screen.h"
#include "ui/kit/Kit.h"

using namespace lumvane;

namespace {

struct Item {
    int id = 0;
    QString title;
    bool operator==(const Item&) const = default;
};

// From the changed item to the painted row, less what an update costs that only compares.
double changingOneRowAmong(int count)
{
    QList<Item> before;
    for (int id = 0; id < count; ++id)
        before.append({id, QString("Session %1").arg(id)});
    QList<Item> after = before;
    after[3].title = "Renamed";

    auto* list = new KeyedList<Item>(&Item::id, [](Live<Item> item) -> Child {
        return make<PageCardRow>(false, make<Text>(item.of(&Item::title)).lines(1), Action());
    });
    const test::Screen screen(make<ScrollArea>(list->lazy()), {300, 700});
    const auto alternate = [&](const QList<Item>& other) {
        return bench::milliseconds(
            [&] {
                for (int turn = 0; turn < 100; ++turn) {
                    list->setItems(turn % 2 ? before : other);
                    test::settle();
                }
            },
            9);
    };
    const double comparing = alternate(before);
    return alternate(after) - comparing;
}

} // namespace

LUMVANE_BENCH(changeOneRow)
{
    bench::report("Changing one row, among 5,000 against among 50", changingOneRowAmong(5000) / changingOneRowAmong(50),
                  "×", bench::atMost(3));
}
