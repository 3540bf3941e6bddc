#include "support/Wait.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace lumvane::test {
namespace {

// Waits for what comes next and serves it inside an event loop, as the application does, so that what must not block
// the main thread while it serves events is checked in tests too.
void serveNext()
{
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     &QEventLoop::quit);
    loop.exec();
}

} // namespace

bool waitUntil(const std::function<bool()>& condition, Duration timeout)
{
    const QDeadlineTimer deadline(timeout);
    QTimer heartbeat; // conditions may also depend on files and other processes
    heartbeat.start(5ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        serveNext();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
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
