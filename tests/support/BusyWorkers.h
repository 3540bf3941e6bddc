#pragma once

#include "base/Task.h"

#include <memory>
#include <vector>

namespace lumvane::test {

// Holds every worker that background() runs on, as a burst of slow jobs (child processes, folder sizes) does on a
// loaded machine, until it goes, which waits for them to end. Work given to background() meanwhile waits behind it.
class BusyWorkers {
public:
    BusyWorkers();
    ~BusyWorkers();
    BusyWorkers(const BusyWorkers&) = delete;
    BusyWorkers& operator=(const BusyWorkers&) = delete;

private:
    struct Gate;
    std::shared_ptr<Gate> m_gate;
    std::vector<Task<>> m_jobs;
};

} // namespace lumvane::test
