#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

// For measuring what a view does while it is left alone.
namespace lumvane::bench {

inline void runFor(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// How many events of a type the whole application handles in that time.
inline int countEvents(QEvent::Type type, std::chrono::milliseconds time)
{
    struct Counter : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == type;
            return false;
        }

        QEvent::Type type = QEvent::None;
        int count = 0;
    } counter;
    counter.type = type;
    qApp->installEventFilter(&counter);
    runFor(time);
    return counter.count;
}

} // namespace lumvane::bench
