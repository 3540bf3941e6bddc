#pragma once

#include <string>

namespace lumvane::crash {

// The computer that a report comes from. What can't be found out is empty.
struct Device {
    std::string model;
    std::string system; // "Debian GNU/Linux 12 (bookworm)"
    std::string kernel;
    std::string processor; // "x86_64"

    static Device current();
};

} // namespace lumvane::crash
