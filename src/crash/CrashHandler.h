#pragma once

#include <string>

// Writes a report when the process dies of a fatal signal or an uncaught exception, and then lets it die as it would
// have. A report is a line of JSON and then a JSON body, with frames as offsets into images named by their build ids.
namespace lumvane::crash::CrashHandler {

struct Program {
    std::string name;
    std::string version;
    std::string identifier = {};
};

// Once, from the main thread, whose stack may then also overflow.
void install(const Program& program);

// $XDG_STATE_HOME/lumvane/crashes
std::string folder();

} // namespace lumvane::crash::CrashHandler
