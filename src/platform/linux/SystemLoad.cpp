#include "platform/SystemLoad.h"

#include "base/Files.h"
#include "base/Regex.h"

#include <cstdlib>

#include <unistd.h>

namespace lumvane::SystemLoad {

int cores()
{
    return int(::sysconf(_SC_NPROCESSORS_ONLN));
}

double loadAverage()
{
    double load = 0;
    return ::getloadavg(&load, 1) == 1 ? load : 0;
}

qint64 memoryBytes()
{
    return qint64(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE);
}

std::optional<Memory> memoryPressure()
{
    return memoryPressure(Files::readText("/proc/pressure/memory").value_or(""));
}

std::optional<Memory> memoryPressure(const QString& kernelReport)
{
    // The share of the last ten seconds, in percent, in which some tasks or all of them waited for memory.
    constexpr double warningWhenSomeWait = 10;
    constexpr double criticalWhenAllWait = 20;
    static const Regex shares(R"(some avg10=([0-9.]+).*\nfull avg10=([0-9.]+))");

    const auto match = shares.match(kernelReport);
    if (!match.hasMatch())
        return {};
    if (match.captured(2).toDouble() >= criticalWhenAllWait)
        return Memory::critical;
    return match.captured(1).toDouble() >= warningWhenSomeWait ? Memory::warning : Memory::normal;
}

} // namespace lumvane::SystemLoad
