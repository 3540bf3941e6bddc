/*
 * Holds one shared state that coroutines can wait on and callback code fulfils. resolve() or
 * reject() fills the state and then calls wake(), while wait() gives a task that suspends on the
 * state until then and afterwards returns the value or rethrows the error. A wait that begins
 * after the outcome goes straight through.
 */
#pragma once

#include "base/Task.h"
#include "base/ThreadRule.h"

#include <memory>
#include <variant>
#include <vector>

namespace lumvane {

// A result that a callback delivers later and any number of tasks await. Copies share it; the first outcome holds,
// and waiters resume inside the call that gives it. Main thread only.
template <typename T = void>
class Deferred {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    void resolve(Value value = {}) const
    {
        if (settled())
            return;
        m_state->value.emplace(std::move(value));
        wake();
    }

    void reject(std::exception_ptr error) const
    {
        if (settled())
            return;
        m_state->error = std::move(error);
        wake();
    }

    template <typename Error>
    void reject(Error error) const
    {
        reject(std::make_exception_ptr(std::move(error)));
    }

    bool settled() const { return m_state->value || m_state->error; }
    Task<T> wait() const { return outcome(m_state); }

private:
    struct State {
        std::optional<Value> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

    struct Awaiter {
        State* state;
        bool await_ready() const { return state->value || state->error; }
        void await_suspend(std::coroutine_handle<> waiter) const { state->waiters.push_back(waiter); }
        void await_resume() const { }
    };

    // The task's frame holds its own reference to the state, so the Awaiter's raw pointer stays
    // valid even when the last Deferred is gone.
    static Task<T> outcome(std::shared_ptr<State> state)
    {
        co_await Awaiter{state.get()};
        if (state->error)
            std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>)
            co_return T(*state->value);
    }

    void wake() const
    {
        CALLED_ON(main);
        // The list is taken out first, so the loop runs on its own vector and touches no member,
        // even if a resumed waiter destroys this Deferred.
        for (const auto waiter : std::exchange(m_state->waiters, {}))
            waiter.resume();
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace lumvane
