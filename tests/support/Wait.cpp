#include "support/Wait.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace lumvane::test {

bool waitUntil(const std::function<bool()>& condition, Duration timeout)
{
    if (condition())
        return true;
    // A loop of its own, as the application runs, so that what must not block the main thread is checked here too.
    // The condition is tried before each wait, outside any event; one that waits in turn skips the outer tries.
    const QDeadlineTimer deadline(timeout);
    QEventLoop loop;
    bool met = false;
    bool trying = false;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (std::exchange(trying, true))
            return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        met = met || condition();
        trying = false;
        if (met || deadline.hasExpired())
            loop.quit();
    });
    QTimer heartbeat; // conditions may also depend on files and other processes
    heartbeat.start(5ms);
    loop.exec();
    return met;
}

void settle()
{
    for (int turn = 0; turn < 8; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QString failureOf(const std::function<void()>& action)
{
    try {
        action();
        return {};
    } catch (const Failure& failure) {
        return describe(failure);
    }
}

} // namespace lumvane::test
