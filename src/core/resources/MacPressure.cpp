/*
 * Takes a snapshot of load and memory from SystemLoad and of the disk from the file system.
 */
#include "core/resources/MacPressure.h"

#include "base/Paths.h"

#include <filesystem>

namespace lumvane {

MacPressure MacPressure::now()
{
    MacPressure pressure{
        .cores = SystemLoad::cores(),
        .loadAverage = SystemLoad::loadAverage(),
        .memory = SystemLoad::memoryPressure(),
        .memoryBytes = SystemLoad::memoryBytes(),
    };
    std::error_code error;
    // With an error code, space() reports a failure without throwing, and both disk fields stay
    // empty.
    if (const auto space = std::filesystem::space(Paths::home().toStdString(), error); !error) {
        pressure.diskFree = qint64(space.available);
        pressure.diskTotal = qint64(space.capacity);
    }
    return pressure;
}

} // namespace lumvane
