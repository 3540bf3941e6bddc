#pragma once

#include "runtime/Environment.h"
#include "support/Wait.h"

namespace lumvane::runtime {

/// The real runtime program in the sandbox's home. Ends the servers that were started in it.
class Session {
public:
    struct Outcome {
        int status;
        /// Standard output and error.
        std::string output;
    };

    Session();
    Session(const Session&) = delete;
    ~Session();

    static std::string program();

    /// Runs a program to its end in this session's environment.
    Outcome execute(std::vector<std::string> argv) const;
    Outcome command(std::vector<std::string> arguments) const;

    std::filesystem::path home;
    Environment environment;
};

} // namespace lumvane::runtime
