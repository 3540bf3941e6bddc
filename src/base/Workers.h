#pragma once

#include "base/Task.h"

QT_FORWARD_DECLARE_CLASS(QThreadPool)

namespace lumvane {

namespace detail {
Task<> runOnWorker(std::function<void()> work, QThreadPool& pool, CancelToken token);
}

// Workers of their own, for work that can take long (decoding what others wrote), so that it never holds up what
// background() runs; finishBackgroundWork() waits for them too. Work whose token is cancelled before a worker takes it
// up never starts, and throws Cancelled.
class Workers {
public:
    explicit Workers(int count);
    Q_DISABLE_COPY_MOVE(Workers)

    template <typename Work, typename Result = std::invoke_result_t<Work&>>
    Task<Result> run(Work work, CancelToken token = {}) const
    {
        if constexpr (std::is_void_v<Result>) {
            co_await detail::runOnWorker([&] { work(); }, *m_pool, token);
        } else {
            std::optional<Result> result;
            co_await detail::runOnWorker([&] { result.emplace(work()); }, *m_pool, token);
            co_return std::move(*result);
        }
    }

private:
    QThreadPool* m_pool; // never deleted, as the shared pool isn't
};

} // namespace lumvane
