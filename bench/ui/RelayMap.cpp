/*
 * Counts how often the relay map repaints, first while a letter flies between two sample sessions,
 * then at rest, when it may not repaint at all.
 */
#include "app/sessions/LocalSessionStore.h"
#include "support/Bench.h"
#include "support/Events.h"
#include "support/app/AppFixture.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/relays/RelaysView.h"
#include "ui/shell/Parts.h"

using namespace lumvane;

LUMVANE_BENCH(relayMapAtRest)
{
    test::AppFixture app;
    const test::SampleWorld world(app.model);
    LocalSessionStore& local = app.model.local();
    const test::Screen screen(make<RelaysView>(Parts::relays(app.model)), {1200, 800});

    test::await(local.relay(local.session(world.outsideWorking), *local.session(world.outsideWaiting), "Any news?"));
    // Counted right after the relay, while the letter is on its way. Qt sends an update request to
    // a window for a round of painting, whereas paint events go to the single widgets, so this is
    // closer to a count of frames.
    bench::report("Relay map repaints while a letter flies", bench::countEvents(QEvent::UpdateRequest, 1s), "/s");

    // The letter has parked, and the stores go on polling.
    bench::runFor(1s);
    bench::report("Relay map repaints in 5 s at rest", bench::countEvents(QEvent::Paint, 5s), "", bench::atMost(0));
}
