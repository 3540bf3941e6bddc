#pragma once

#include "runtime/Environment.h"

#include <functional>

namespace lumvane::runtime {

/// Looks until the condition holds; false when it still doesn't after a long time.
bool eventually(const std::function<bool()>& condition);

/// A throw-away home folder for the real runtime program. Ends the servers that were started in it.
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

    /// Runs a program to its end in this session's environment.
    Outcome execute(std::vector<std::string> argv) const;
    Outcome command(std::vector<std::string> arguments) const;

    std::filesystem::path home;
    Environment environment;
};

} // namespace lumvane::runtime
