#pragma once

#include <string>

namespace lumvane::bench {

// At least so many bytes of a server's log, with the colours that such programs print.
inline std::string colouredLog(std::size_t size)
{
    std::string log;
    for (int line = 0; log.size() < size; ++line)
        log += "\x1b[2m12:00:01.250\x1b[0m \x1b[1;3" + std::to_string(line % 6 + 1) + "mINFO\x1b[0m request "
            + std::to_string(line) + " served from \x1b[38;5;110msrc/core/agents/Store.cpp\x1b[0m in 12 ms\n";
    return log;
}

} // namespace lumvane::bench
