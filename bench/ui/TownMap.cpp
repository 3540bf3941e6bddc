/*
 * Measures what share of a processor core the town map takes with 50 people in sight and when
 * hidden, and checks that the sprite clock stands still once it is hidden.
 */
#include "support/Bench.h"
#include "support/Events.h"
#include "support/app/SampleScene.h"
#include "ui/kit/SpriteClock.h"
#include "ui/map/MapView.h"

#include <ctime>

using namespace lumvane;
using namespace std::chrono_literals;

namespace {

// `std::clock` counts the processor time of the whole process, so several busy threads can exceed
// 100. A quarter of a second used in 5 s gives 5.
double percentOfACore(std::chrono::seconds time)
{
    const std::clock_t before = std::clock();
    bench::runFor(time);
    return 100.0 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC / static_cast<double>(time.count());
}

} // namespace

LUMVANE_BENCH(townMap)
{
    MapView map(Live(test::sampleScene(50)), {}, {});
    map.resize(1920, 1200);
    map.show();
    // The result is dropped: this second takes the cost of the first showing out of the
    // measurement that follows.
    percentOfACore(1s);
    bench::report("Town map with 50 people in sight", percentOfACore(5s), "% of a core", bench::atMost(5));

    map.hide();
    percentOfACore(1s);
    bench::report("Town map, hidden", percentOfACore(3s), "% of a core");
    bench::report("Town map, hidden: frames due", SpriteClock::isRunning() ? 1 : 0, "", bench::atMost(0));
}
