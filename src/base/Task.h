#pragma once

#include "base/CancelToken.h"
#include "base/Failure.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

// Coroutines. A task starts when it is called, takes its arguments by value, and resumes on the main thread.
// Never make a capturing lambda a coroutine: its captures die at the first suspension.
namespace lumvane {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;

template <typename T = void>
using Task = QCoro::Task<T>;

using FailureHandler = std::function<void(const QString& message)>;

// Lets a task run on by itself. Its failure goes to `onFailure`, or to the log when there is none.
void launch(Task<> task, FailureHandler onFailure = {});

// Resumes after `time`; throws Cancelled as soon as `token` is cancelled.
Task<> delay(Duration time, CancelToken token = {});

// Waits for the work given to background(). For the end of the process and of a test.
void finishBackgroundWork();

namespace detail {
Task<> runOnWorker(std::function<void()> work);
}

// Runs `work` on a worker thread and gives its result, or throws what it threw.
template <typename Work, typename Result = std::invoke_result_t<Work&>>
Task<Result> background(Work work)
{
    if constexpr (std::is_void_v<Result>) {
        co_await detail::runOnWorker([&] { work(); });
    } else {
        std::optional<Result> result;
        co_await detail::runOnWorker([&] { result.emplace(work()); });
        co_return std::move(*result);
    }
}

// The task's value, or nothing when it failed.
template <typename T>
Task<std::optional<T>> attempt(Task<T> task)
{
    try {
        co_return std::optional<T>(co_await task);
    } catch (const std::exception&) {
        co_return std::optional<T>();
    }
}

// Whether the task ended without failing.
Task<bool> attempt(Task<> task);

} // namespace lumvane
