#pragma once

#include <QStringList>

#include <optional>

// Where Docker is found on this system. $LUMVANE_DOCKER_ROOT stands before the paths that lie outside the user's own
// folders, which is how tests stay away from a real engine.
namespace lumvane::DockerInstall {

std::optional<QString> tool();
std::optional<QString> socket();

// The disk of Docker Desktop's virtual machine.
std::optional<QString> diskFile();

// The program and arguments that start the engine; nothing when none is installed.
std::optional<QStringList> startCommand();

} // namespace lumvane::DockerInstall
