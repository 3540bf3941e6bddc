#pragma once

#include <memory>

namespace lumvane::test {

// Holds every worker that background() runs on, as a burst of slow jobs (child processes, folder sizes) does on a
// loaded machine, until it goes. Work given to background() meanwhile waits behind it.
class BusyWorkers {
public:
    BusyWorkers();
    ~BusyWorkers();
    BusyWorkers(const BusyWorkers&) = delete;
    BusyWorkers& operator=(const BusyWorkers&) = delete;

private:
    struct Gate;
    std::shared_ptr<Gate> m_gate;
};

} // namespace lumvane::test
