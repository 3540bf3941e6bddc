/*
 * Measures how long a program takes from launch until its window has painted, and compares Lumvane
 * with a nearly empty Qt program on the same virtual desktop. Windows holds one X connection and
 * answers two questions by polling: which client window belongs to a process, and whether one
 * pixel of it has the expected colour. millisecondsUntilUp starts a program, asks both until they
 * hold, then kills it and waits for its window to go, so that each launch begins on a cleared
 * desktop.
 */
#include "base/Dates.h"
#include "base/Failure.h"
#include "base/Settings.h"
#include "e2e/VirtualDesktop.h"
#include "support/Bench.h"
#include "support/BuildPaths.h"
#include "support/PrivateRuntime.h"
#include "support/Wait.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QtEndian>

#include <cstring>
#include <xcb/xcb.h>

using namespace lumvane;

namespace {

// Rounds, not launches: each round starts both programs once, so 9 rounds make 18 launches.
constexpr int runs = 9;
// Compared exactly, so both programs must paint this very shade; one step off in any channel
// counts as not shown and ends in the time limit.
constexpr quint32 sidebarColor = 0xF6F6F7;

// xcb hands out replies that the caller must release with free, not delete.
template <typename T>
using Reply = std::unique_ptr<T, decltype([](T* reply) { std::free(reply); })>;

// The windows of the virtual desktop, found by the process that made them wherever the window manager puts them.
class Windows {
public:
    Windows()
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_clients(atom("_NET_CLIENT_LIST"))
        , m_pid(atom("_NET_WM_PID"))
    {
        // xcb_connect returns an object even when it fails, so only this call tells. On a failed
        // connection the atoms above come out as none.
        if (xcb_connection_has_error(m_connection) != 0)
            throw Failure("No connection to the virtual desktop.");
    }
    ~Windows() { xcb_disconnect(m_connection); }
    Q_DISABLE_COPY_MOVE(Windows)

    // The window manager's client window of that process, or none.
    xcb_window_t of(qint64 pid) const
    {
        for (const quint32 window : numbers(root(), m_clients)) {
            // A window without the property gives an empty list, whose value(0) is 0, and no
            // started process has that number.
            if (numbers(window, m_pid).value(0) == pid)
                return window;
        }
        return XCB_WINDOW_NONE;
    }

    // Whether the window shows the sidebar's colour at its left edge, a quarter of its height above its foot.
    bool showsSidebar(xcb_window_t window) const
    {
        const Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        // The size keeps the sampled point inside the window: x is 4, and at the least height of 8
        // y is 6. A window that has vanished gives no geometry and counts as not showing.
        if (!geometry || geometry->width < 8 || geometry->height < 8)
            return false;
        // Counted from the top: a height of 800 gives y = 600.
        const auto y = qint16(geometry->height * 3 / 4);
        const Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
            m_connection, xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 4, y, 1, 1, ~0U), nullptr));
        // No image while the window isn't mapped yet.
        if (!image || xcb_get_image_data_length(image.get()) < int(sizeof(quint32)))
            return false;
        // Bytes F7 F6 F6 in memory read as 0xF6F6F7; the mask drops the fourth byte, which carries
        // no colour.
        return (qFromLittleEndian<quint32>(xcb_get_image_data(image.get())) & 0xFFFFFF) == sidebarColor;
    }

private:
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root; }

    xcb_atom_t atom(const char* name) const
    {
        // The 0 has the server create an atom that it doesn't know yet, so the lookup also works
        // before any client has used the name.
        const auto request = xcb_intern_atom(m_connection, 0, quint16(std::strlen(name)), name);
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, request, nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QList<quint32> numbers(xcb_window_t window, xcb_atom_t property) const
    {
        // Counted in 32-bit words, so at most 256 KiB of a property is read.
        constexpr quint32 mostWords = 1 << 16;
        const auto request = xcb_get_property(m_connection, 0, window, property, XCB_ATOM_ANY, 0, mostWords);
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, request, nullptr));
        if (!reply || reply->format != 32)
            return {};
        const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        // The length is in bytes: 12 bytes make 3 numbers. The list copies them before the reply
        // is freed.
        return {values, values + xcb_get_property_value_length(reply.get()) / qsizetype(sizeof(quint32))};
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_clients;
    xcb_atom_t m_pid;
};

double millisecondsUntilUp(const Windows& windows, const QString& program)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(test::buildPath(program), {});
    if (!process.waitForStarted())
        throw Failure(program + " doesn't start.");
    // Kept in a variable, because QProcess forgets the number once the process has ended, and the
    // wait at the end still needs it.
    const qint64 pid = process.processId();
    // Covers the throws in the loop below; the normal way out dismisses it and does the same steps
    // by hand.
    auto stop = qScopeGuard([&] {
        process.kill();
        process.waitForFinished();
    });
    for (;;) {
        if (const xcb_window_t window = windows.of(pid); window && windows.showsSidebar(window))
            break;
        if (timer.hasExpired(30'000))
            throw Failure(program + " shows no window.");
        // Waits a millisecond.
        if (process.waitForFinished(1))
            throw Failure(program + " ended before it showed a window.");
    }
    // Taken before the kill, so that ending the program isn't part of the figure.
    const double taken = double(timer.nsecsElapsed()) / 1e6;
    stop.dismiss();
    process.kill();
    process.waitForFinished();
    if (!test::waitUntil([&] { return windows.of(pid) == XCB_WINDOW_NONE; }))
        throw Failure(program + "'s window stays after it ended.");
    return taken;
}

} // namespace

LUMVANE_BENCH(startUp)
{
    const test::VirtualDesktop desktop;
    const test::PrivateRuntime runtime;
    settings().onboardingCompletedAt.setValue(Dates::now());
    test::settle();
    // Made after the desktop, since xcb_connect looks up the display when it is called, and
    // destroyed before it.
    const Windows windows;
    const bench::Ratio ratio = bench::compare([&] { return millisecondsUntilUp(windows, "Lumvane/bin/Lumvane"); },
                                              [&] { return millisecondsUntilUp(windows, "bench/empty-window"); }, runs);
    bench::report("From launch to the window with its sidebar", ratio.ours, "ms");
    bench::report("The same against an empty Qt window", ratio, bench::atMost(3));
}
