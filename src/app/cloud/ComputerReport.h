#pragma once

#include "base/TaskScope.h"

#include <QProperty>

namespace lumvane {

// How the question to a paired computer stands, whatever was asked. Observable.
struct ReportState {
    QProperty<bool> loading;
    QProperty<bool> arrived;
    QProperty<std::optional<QString>> error; // stays until a request succeeds
};

// The last answer of a paired computer to one question, which it is asked only on demand.
template <typename Answer>
class ComputerReport : public ReportState {
public:
    explicit ComputerReport(std::function<Task<Answer>(CancelToken)> ask)
        : m_ask(std::move(ask))
    {
    }

    // Observable; empty until it has arrived.
    Answer answer() const { return m_answer; }

    // Never fails: a failure keeps the earlier answer and sets `error`.
    Task<> load()
    {
        loading = true;
        try {
            const Answer answer = co_await m_scope(m_ask(m_scope.token()));
            m_answer = answer;
            arrived = true;
            error = std::nullopt;
        } catch (const Failure& failure) {
            error = describe(failure);
        }
        loading = false;
    }

    void cancel()
    {
        m_scope.restart();
        loading = false;
    }

private:
    std::function<Task<Answer>(CancelToken)> m_ask;
    QProperty<Answer> m_answer;
    TaskScope m_scope;
};

} // namespace lumvane
