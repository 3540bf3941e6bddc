#include "base/Task.h"

#include "base/Deferred.h"

#include <QLoggingCategory>
#include <QThreadPool>
#include <QTimer>

namespace lumvane {
namespace {

Q_LOGGING_CATEGORY(taskLog, "ai.lumvane.desktop.tasks")

// Workers mostly wait for files and child processes, so there are more of them than cores.
constexpr int workerCount = 32;

QThreadPool& workers()
{
    static QThreadPool* const pool = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(workerCount);
        return created;
    }();
    return *pool;
}

Task<> report(Task<> task, FailureHandler onFailure)
{
    try {
        co_await task;
    } catch (const Cancelled&) {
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
    token.throwIfCancelled();
}

void finishBackgroundWork()
{
    workers().waitForDone();
}

Task<> detail::runOnWorker(std::function<void()> work)
{
    const Deferred<> done;
    std::exception_ptr error;
    workers().start([&] {
        try {
            work();
        } catch (...) {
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
