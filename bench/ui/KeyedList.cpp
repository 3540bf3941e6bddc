/*
 * Measures whether changing one row of a keyed list costs about the same among 5,000 rows as among
 * 50. Two item lists that differ in one title are set in turn.
 */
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

// A list of `count` rows on a screen of its own.
class Rows {
public:
    explicit Rows(int count)
        : m_list(new KeyedList<Item>(&Item::id,
                                     [](Live<Item> item) -> Child {
                                         return make<PageCardRow>(false, make<Text>(item.of(&Item::title)).lines(1),
                                                                  Action());
                                     }))
        , m_screen(make<ScrollArea>(m_list->lazy()), {300, 700})
    {
        for (int id = 0; id < count; ++id)
            m_before.append({id, QString("Session %1").arg(id)});
        m_after = m_before;
        // Needs at least four rows.
        m_after[3].title = "Renamed";
    }

    // From the changed item to the painted row, less what an update costs that only compares.
    double changingOne() const { return alternating(m_after) - alternating(m_before); }

private:
    double alternating(const QList<Item>& other) const
    {
        return bench::milliseconds(
            [&] {
                for (int turn = 0; turn < 100; ++turn) {
                    // Even turns set the other list and odd ones the original, so a run ends where
                    // the next begins and every later turn changes the title. The very first turn
                    // also fills the list; the median of nine runs leaves that outlier out.
                    m_list->setItems(turn % 2 ? m_before : other);
                    test::settle();
                }
            },
            9);
    }

    KeyedList<Item>* m_list;
    test::Screen m_screen;
    QList<Item> m_before;
    QList<Item> m_after;
};

} // namespace

LUMVANE_BENCH(changeOneRow)
{
    const Rows many(5000);
    const Rows few(50);
    bench::report("Changing one row, among 5,000 against among 50",
                  bench::compare([&] { return many.changingOne(); }, [&] { return few.changingOne(); }, 5),
                  bench::atMost(3));
}
