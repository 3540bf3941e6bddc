#include "support/Wait.h"

#include <QDeadlineTimer>
#include <QTimer>

namespace lumvane::test {

bool waitUntil(const std::function<bool()>& condition, Duration timeout)
{
    const QDeadlineTimer deadline(timeout);
    QTimer heartbeat; // conditions may also depend on files and other processes
    heartbeat.start(5ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
