#pragma once

#include "runtime/Environment.h"

#include <array>
#include <span>
#include <sys/types.h>

namespace lumvane::runtime {

/// A program to start.
struct Launch {
    std::vector<std::string> argv;
    Environment environment;
    std::filesystem::path folder = "/";
    /// The device that becomes its controlling terminal and its standard streams, if any.
    std::string terminal{};
    /// Otherwise its standard input, output and error; -1 is /dev/null.
    std::array<int, 3> streams{-1, -1, -1};
};

/// The words as exec() takes them, valid for as long as they are.
std::vector<char*> pointersTo(std::span<const std::string> words);

/// Starts it as the leader of a new session, with default signals and no other descriptor.
pid_t spawn(const Launch& launch);

} // namespace lumvane::runtime
