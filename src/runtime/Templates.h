#pragma once

#include "runtime/Rpc.h"

#include <filesystem>
#include <optional>

/// Named commands of the user's, from a file of the form {"name": {"command": "...", "description": "..."}}.
namespace lumvane::runtime::Templates {

/// One record for each; a faulty one says why under "error". Fails when the file as a whole can't be understood.
Json list(const std::filesystem::path& file);
/// The words that run the template named by `argv`'s first word with the others as its arguments.
std::optional<std::vector<std::string>> expand(const std::filesystem::path& file, const std::vector<std::string>& argv);

} // namespace lumvane::runtime::Templates
