#pragma once

#include "base/Task.h"

namespace lumvane::test {

// Runs the event loop until the condition holds; false when it still doesn't after the time-out.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition, Duration timeout = 20s);

// Runs what is already queued, such as watches, and what that queues in turn.
void settle();

// Runs the event loop until the task ends, and gives its value or throws its failure.
template <typename T>
T await(Task<T> task, Duration timeout = 60s)
{
    if (!waitUntil([&] { return task.isReady(); }, timeout))
        throw std::runtime_error("The task did not end.");
    return task.operator co_await().await_resume();
}

// The sentence of the failure that `action` throws; empty when it throws none.
QString failureOf(const std::function<void()>& action);

template <typename T>
QString failureOf(Task<T> task)
{
    return failureOf([&] { await(std::move(task)); });
}

} // namespace lumvane::test
