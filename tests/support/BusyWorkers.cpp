#include "support/BusyWorkers.h"

#include "support/Wait.h"

#include <condition_variable>
#include <mutex>

namespace lumvane::test {
namespace {

// More than the shared pool has threads, so that what comes after them is queued behind them.
constexpr int jobs = 256;

} // namespace

struct BusyWorkers::Gate {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
};

BusyWorkers::BusyWorkers()
    : m_gate(std::make_shared<Gate>())
{
    m_jobs.reserve(jobs);
    for (int job = 0; job < jobs; ++job) {
        m_jobs.push_back(background([gate = m_gate] {
            std::unique_lock locked(gate->lock);
            gate->opened.wait(locked, [&] { return gate->open; });
        }));
    }
}

BusyWorkers::~BusyWorkers()
{
    {
        const std::scoped_lock locked(m_gate->lock);
        m_gate->open = true;
    }
    m_gate->opened.notify_all();
    for (Task<>& job : m_jobs)
        await(std::move(job));
}

} // namespace lumvane::test
