#pragma once

#include "platform/SystemLoad.h"

namespace lumvane {

// The computer's load, memory and disk at one moment.
struct MacPressure {
    using Memory = SystemLoad::Memory;

    int cores = 0;
    double loadAverage = 0;
    std::optional<Memory> memory = {};
    qint64 memoryBytes = 0;
    std::optional<qint64> diskFree = {}; // on the volume of the home folder
    std::optional<qint64> diskTotal = {};

    // Never fails, but a network volume can make it wait.
    static MacPressure now();

    bool operator==(const MacPressure&) const = default;
};

} // namespace lumvane
