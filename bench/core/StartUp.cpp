#include "base/Dates.h"
#include "base/Settings.h"
#include "e2e/VirtualDesktop.h"
#include "support/Bench.h"
#include "support/BuildPaths.h"
#include "support/PrivateRuntime.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtEndian>

#include <thread>
#include <xcb/xcb.h>

using namespace lumvane;

namespace {

constexpr int runs = 9;
constexpr quint32 sidebarColor = 0xF6F6F7;

// Looks at the screen where the sidebar of a centred window lies.
bool sidebarIsUp(xcb_connection_t* display)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(display)).data->root;
    const auto request = xcb_get_image(display, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 164, 700, 1, 1, ~0U);
    const std::unique_ptr<xcb_get_image_reply_t, void (*)(void*)> image(xcb_get_image_reply(display, request, nullptr),
                                                                        std::free);
    return (qFromLittleEndian<quint32>(xcb_get_image_data(image.get())) & 0xFFFFFF) == sidebarColor;
}

double millisecondsUntilUp(xcb_connection_t* display, const QString& program)
{
    if (!test::waitUntil([&] { return !sidebarIsUp(display); }))
        throw Failure("The last window stays.");
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(test::buildPath(program), {});
    while (!sidebarIsUp(display)) {
        if (timer.hasExpired(30'000))
            throw Failure(program + " shows no window.");
        std::this_thread::sleep_for(1ms);
    }
    const double taken = double(timer.nsecsElapsed()) / 1e6;
    process.kill();
    process.waitForFinished();
    return taken;
}

double median(QList<double> times)
{
    std::ranges::sort(times);
    return times[times.size() / 2];
}

} // namespace

LUMVANE_BENCH(startUp)
{
    const test::VirtualDesktop desktop;
    const test::PrivateRuntime runtime;
    settings().onboardingCompletedAt.setValue(Dates::now());
    test::settle();
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> display(xcb_connect(nullptr, nullptr),
                                                                                 xcb_disconnect);
    QList<double> empty;
    QList<double> ours;
    for (int run = 0; run < runs; ++run) {
        empty << millisecondsUntilUp(display.get(), "bench/empty-window");
        ours << millisecondsUntilUp(display.get(), "Lumvane/bin/Lumvane");
    }
    bench::report("From launch to the window with its sidebar", median(ours), "ms");
    bench::report("The same against an empty Qt window", median(ours) / median(empty), "×", bench::atMost(3));
}
