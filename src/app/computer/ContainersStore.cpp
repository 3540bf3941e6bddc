#include "app/computer/ContainersStore.h"

namespace lumvane {
namespace {

// The tool and the engine's socket are looked up anew each time: Docker may have been started meanwhile.
std::pair<DockerContainers, QList<DockerContainer>> readContainers()
{
    const DockerContainers client;
    return {client, client.list()};
}

Task<> toggle(DockerContainers client, DockerContainer container)
{
    co_await background([&] { client.setRunning(container.state != DockerDisk::ContainerState::running, container); });
}

// Docker ends its error output with a line break, which would show as an empty line under the text.
QString shown(const QString& failure)
{
    return failure.trimmed();
}

} // namespace

void ContainersStore::refresh(const std::optional<DockerContainer>& changing)
{
    if (busy())
        return;
    m_busy = true;
    m_errorMessage = std::nullopt;
    m_scope.launch(changeAndRead(changing), [this](const QString& failure) {
        m_client.reset();
        m_containers = QList<DockerContainer>();
        m_errorMessage = shown(failure);
        m_busy = false;
    });
}

Task<> ContainersStore::changeAndRead(std::optional<DockerContainer> changing)
{
    try {
        if (changing && m_client)
            co_await m_scope(toggle(*m_client, *changing));
    } catch (const std::exception& error) {
        m_errorMessage = shown(describe(error));
    }
    const auto [client, containers] = co_await m_scope(background(readContainers));
    m_client = client;
    m_containers = containers;
    m_busy = false;
}

} // namespace lumvane
