#pragma once

#include <QString>

#include <optional>

// How much the computer has, and how hard it is pressed.
namespace lumvane::SystemLoad {

enum class Memory { normal, warning, critical };

int cores();
double loadAverage(); // over the last minute; 0 when unknown
qint64 memoryBytes();

std::optional<Memory> memoryPressure();
std::optional<Memory> memoryPressure(const QString& kernelReport);

} // namespace lumvane::SystemLoad
