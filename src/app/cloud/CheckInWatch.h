#pragma once

#include "base/Poller.h"
#include "core/cloud/CloudAgent.h"

#include <QProperty>

namespace lumvane {

namespace cloud {
class CloudStore;
}

// Looks for a new agent in its workspace until it has checked in.
class CheckInWatch {
public:
    CheckInWatch(cloud::CloudStore& cloud, const Uuid& workspace, const Uuid& agent);
    ~CheckInWatch();

    // Observable.
    std::optional<cloud::CloudAgent> agent() const { return m_agent; }
    bool checkedIn() const { return agent() && agent()->checkedIn(); }

private:
    Task<> look(Uuid workspace, Uuid agent);

    cloud::CloudStore& m_cloud;
    QProperty<std::optional<cloud::CloudAgent>> m_agent;
    bool m_looked = false;
    Poller m_poller;
    TaskScope m_scope;
};

} // namespace lumvane
