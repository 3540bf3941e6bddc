/*
 * Lets coroutines on the main thread wait for timers and for work done on thread pools.
 * runOnWorker() suspends its caller on a Deferred, and the worker resolves that by posting to the
 * application object, so the caller needs a running event loop to resume. Pools are made by
 * newPool(), which enters them in one locked list that finishBackgroundWork() goes through.
 */
#include "base/Task.h"

#include "base/Workers.h"

#include "base/Deferred.h"

#include <QLoggingCategory>
#include <QThreadPool>
#include <QTimer>

#include <mutex>

namespace lumvane {
namespace {

Q_LOGGING_CATEGORY(taskLog, "ai.lumvane.desktop.tasks")

// Workers mostly wait for files and child processes, so there are more of them than cores.
constexpr int workerCount = 32;

// Every pool, the shared one first; none is ever deleted.
struct Pools {
    std::mutex lock;
    QList<QThreadPool*> all;
};

Pools& pools()
{
    static Pools* const held = new Pools;
    return *held;
}

QThreadPool* newPool(int count)
{
    auto* created = new QThreadPool;
    created->setMaxThreadCount(count);
    const std::scoped_lock locked(pools().lock);
    pools().all.append(created);
    return created;
}

QThreadPool& workers()
{
    static QThreadPool* const pool = newPool(workerCount);
    return *pool;
}

Task<> report(Task<> task, FailureHandler onFailure)
{
    try {
        co_await task;
    } catch (const Cancelled&) {
        // Cancellation is no failure: neither the handler nor the log hears of it.
        co_return;
    } catch (const std::exception& error) {
        if (onFailure)
            onFailure(describe(error));
        else
            qCWarning(taskLog).noquote() << describe(error);
    }
}

} // namespace

void launch(Task<> task, FailureHandler onFailure)
{
    report(std::move(task), std::move(onFailure));
}

Task<> delay(Duration time, CancelToken token)
{
    const Deferred<> over;
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->callOnTimeout([timer, over] {
        timer->deleteLater();
        over.resolve();
    });
    timer->start(time);
    // Ends with the next posted events rather than inside cancel(), whose caller may be going.
    token.onCancel(timer, [timer, over] {
        QMetaObject::invokeMethod(
            timer,
            [timer, over] {
                timer->deleteLater();
                over.resolve();
            },
            Qt::QueuedConnection);
    });
    co_await over.wait();
    // The timer and the cancellation resolve the same Deferred, so only this check tells them
    // apart.
    token.throwIfCancelled();
}

void finishBackgroundWork()
{
    workers();
    // Copies the list under the lock but waits without it, since work that creates a pool would
    // otherwise block on the lock while we wait for that work.
    const auto all = [] {
        const std::scoped_lock locked(pools().lock);
        return pools().all;
    }();
    for (QThreadPool* pool : all)
        pool->waitForDone();
}

Workers::Workers(int count)
    : m_pool(newPool(count))
{
}

Task<> detail::runOnWorker(std::function<void()> work)
{
    return runOnWorker(std::move(work), workers(), {});
}

Task<> detail::runOnWorker(std::function<void()> work, QThreadPool& pool, CancelToken token)
{
    const Deferred<> done;
    std::exception_ptr error;
    // The captured references hold because this frame stays suspended until `done` is resolved,
    // which the worker posts as its last step.
    pool.start([&] {
        try {
            // Work cancelled while still queued is skipped, but once begun it runs to its end.
            token.throwIfCancelled();
            work();
        } catch (...) {
            // Carried over to be rethrown in the waiting coroutine, as an exception must not
            // escape into the pool's thread.
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done] { done.resolve(); }, Qt::QueuedConnection);
    });
    co_await done.wait();
    if (error)
        std::rethrow_exception(error);
}

Task<bool> attempt(Task<> task)
{
    try {
        co_await task;
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

} // namespace lumvane
