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

/// The words that run a command line in /bin/sh, followed by its parameters. With job control the program alone gets
/// the terminal's Ctrl-C, and the shell ends by it only when the program did: dash by itself would end by a Ctrl-C
/// that its program outlived, whatever the program's own status.
std::vector<std::string> shellLine(std::string line);

/// The words as exec() takes them, valid for as long as they are.
std::vector<char*> pointersTo(std::span<const std::string> words);

/// Starts it as the leader of a new session, with default signals and no other descriptor.
pid_t spawn(const Launch& launch);

} // namespace lumvane::runtime
