/*
 * Counts the timer events per second that 200 animated sprites cause: few while they stroll in
 * sight, and none once they are scrolled away, hidden or still.
 */
#include "support/Bench.h"
#include "support/Events.h"
#include "ui/art/KinnSprite.h"

using namespace lumvane;
using namespace std::chrono_literals;

namespace {

constexpr int crowd = 200;

double wakeUpsPerSecond()
{
    // Timers left from the state before get 400 ms to end, so that they aren't counted in the new
    // one.
    bench::runFor(400ms);
    // With 15 events in the two seconds, this gives (15 - 1) / 2 = 7, the most allowed for
    // strolling sprites.
    return (bench::countEvents(QEvent::Timer, 2s) - 1) / 2.0; // one timer ended the wait
}

} // namespace

LUMVANE_BENCH(spriteWakeUps)
{
    QWidget window;
    auto* stage = new QWidget(&window);
    window.resize(800, 500);
    stage->resize(window.size());
    const Live motion(KinnMotion::stroll);
    for (int i = 0; i < crowd; ++i) {
        auto* sprite = new KinnSprite(QString::number(i), "claude", 2, motion);
        sprite->setParent(stage);
        // Twenty to a row, 40 apart, in ten rows, 50 apart: together they span the 800 by 500
        // stage.
        sprite->move(i % 20 * 40, i / 20 * 50);
    }
    window.show();
    bench::report("Timer wake-ups, 200 strolling sprites", wakeUpsPerSecond(), "/s", bench::atMost(7));

    // The stage is 500 high, so this puts it wholly above the window, though it isn't hidden.
    stage->move(0, -1000);
    bench::report("Timer wake-ups, sprites scrolled away", wakeUpsPerSecond(), "/s", bench::atMost(0));

    stage->move(0, 0);
    stage->hide();
    bench::report("Timer wake-ups, hidden sprites", wakeUpsPerSecond(), "/s", bench::atMost(0));

    // In sight again, so that a count of zero comes from the stillness alone.
    stage->show();
    motion.set(KinnMotion::still);
    bench::report("Timer wake-ups, still sprites", wakeUpsPerSecond(), "/s", bench::atMost(0));
}
