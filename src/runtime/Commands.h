#pragma once

#include <string>
#include <vector>

/// The command line of lumvane-runtime.
namespace lumvane::runtime::Commands {

/// Takes the arguments after the program's name and returns the exit status.
int run(const std::vector<std::string>& arguments);

} // namespace lumvane::runtime::Commands
