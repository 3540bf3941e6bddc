#pragma once

#include <QStringList>

#include <optional>

// Where Docker is found on this system. `root` stands before the paths that lie outside the user's own folders.
namespace lumvane::DockerInstall {

std::optional<QString> tool(const QString& root = {});
std::optional<QString> socket(const QString& root = {});

// The disk of Docker Desktop's virtual machine.
std::optional<QString> diskFile();

// The program and arguments that start the engine; nothing when none is installed.
std::optional<QStringList> startCommand(const QString& root = {});

} // namespace lumvane::DockerInstall
