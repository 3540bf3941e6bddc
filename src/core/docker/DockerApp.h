#pragma once

#include "base/Task.h"

// The program that runs Docker's engine.
namespace lumvane::DockerApp {

// Its tool or its engine.
bool installed();

// What the disk of its virtual machine takes, if it has one. Blocks.
std::optional<qint64> diskFileBytes();

// Starts its engine. Fails, with the reason, when it can't be started; the next scan shows whether it is up.
Task<> open();

} // namespace lumvane::DockerApp
