#pragma once

#include "base/TaskScope.h"
#include "core/docker/DockerContainers.h"

#include <QProperty>

namespace lumvane {

// The containers of this computer's Docker engine, as last read. Getters can be watched.
class ContainersStore {
public:
    QList<DockerContainer> containers() const { return m_containers; }
    bool busy() const { return m_busy; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }

    // Reads the list, after stopping `changing` if it runs or else starting it. Does nothing while busy.
    void refresh(const std::optional<DockerContainer>& changing = {});

private:
    Task<> changeAndRead(std::optional<DockerContainer> changing);

    std::optional<DockerContainers> m_client; // the one that listed the containers
    QProperty<QList<DockerContainer>> m_containers;
    QProperty<bool> m_busy;
    QProperty<std::optional<QString>> m_errorMessage;
    TaskScope m_scope;
};

} // namespace lumvane
