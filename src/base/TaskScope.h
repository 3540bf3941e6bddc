#pragma once

#include "base/Task.h"

#include <QScopeGuard>

namespace lumvane {

// Ties asynchronous work to its owner, as a member: nothing comes back once the owner is gone or restart() was called.
//
//   in a store:   const auto reply = co_await m_scope(client.fetch());       // throws Cancelled instead of resuming
//   in a widget:  m_scope.run(store.load(), [this](Page page) { ... }, [this](const QString& failure) { ... });
class TaskScope {
public:
    TaskScope() = default;
    ~TaskScope() { m_token.cancel(); }
    Q_DISABLE_COPY_MOVE(TaskScope)

    // Drops the results of everything started so far; stands in for a generation counter.
    void restart() { std::exchange(m_token, {}).cancel(); }
    CancelToken token() const { return m_token; }

    template <typename T>
    Task<T> operator()(Task<T> task) const
    {
        return guard(std::move(task), m_token);
    }

    Task<> delay(Duration time) const { return lumvane::delay(time, m_token); }

    // Marks work under way: calls `begin` now, and `end` once what it returns goes, as a coroutine's local does when
    // the work has ended, unless the owner has gone or restart() was called by then.
    //   const auto saving = m_scope.whileUnderway([this] { m_saving = true; }, [this] { m_saving = false; });
    template <typename Begin, typename End>
    [[nodiscard]] auto whileUnderway(Begin begin, End end) const
    {
        begin();
        return qScopeGuard([end = std::move(end), alive = m_token] {
            if (!alive.cancelled())
                end();
        });
    }

    // Lets the task run and tells of its failure.
    void launch(Task<> task, FailureHandler onFailure = {}) const
    {
        lumvane::launch((*this)(std::move(task)), std::move(onFailure));
    }

    // Lets the task run and calls `onDone` with its value, if it has one.
    template <typename T, typename Done>
    void run(Task<T> task, Done onDone, FailureHandler onFailure = {}) const
    {
        lumvane::launch(deliver((*this)(std::move(task)), std::move(onDone)), std::move(onFailure));
    }

private:
    template <typename T>
    static Task<T> guard(Task<T> task, CancelToken token)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                token.throwIfCancelled();
            } else {
                T value = co_await task;
                token.throwIfCancelled();
                co_return std::move(value);
            }
        } catch (...) {
            token.throwIfCancelled();
            throw;
        }
    }

    template <typename T, typename Done>
    static Task<> deliver(Task<T> task, Done onDone)
    {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            onDone();
        } else {
            onDone(co_await task);
        }
    }

    CancelToken m_token;
};

} // namespace lumvane
