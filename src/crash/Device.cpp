/*
 * Describes the computer from small system files and uname, turning to a second source only where
 * the first gave nothing.
 */
#include "crash/Device.h"

#include <fstream>
#include <sys/utsname.h>

namespace lumvane::crash {
namespace {

// The rest of the file's first line that begins with `prefix`, without quotes.
std::string lineAfter(const char* path, std::string_view prefix = {})
{
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(prefix))
            continue;
        // The value in os-release may stand in quotes, and device-tree strings end in a NUL:
        // PRETTY_NAME="Debian" gives Debian.
        std::erase_if(line, [](char character) { return character == '"' || character == '\0'; });
        return line.substr(prefix.size());
    }
    return {};
}

} // namespace

Device Device::current()
{
    utsname names{};
    ::uname(&names);
    Device device{.model = lineAfter("/sys/class/dmi/id/product_name"),
                  .system = lineAfter("/etc/os-release", "PRETTY_NAME="),
                  .kernel = names.release,
                  .processor = names.machine};
    if (device.model.empty())
        device.model = lineAfter("/proc/device-tree/model");
    // Without a PRETTY_NAME line this is just "Linux".
    if (device.system.empty())
        device.system = names.sysname;
    return device;
}

} // namespace lumvane::crash
