#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Blocking input and output, for small local files and for the commands that have nothing else to do meanwhile.
namespace lumvane::runtime::Files {

std::optional<std::string> read(const std::filesystem::path& file);
/// Readers see the old content or the new, whole. Makes the folder when it is missing.
void replace(const std::filesystem::path& file, std::string_view content, mode_t mode);
/// Makes the folder and its missing parents, for the user alone.
void makePrivateFolder(const std::filesystem::path& folder);

/// Waits for some bytes; none mean the end.
std::string readSome(int descriptor);
std::string readAll(int descriptor);
bool writeAll(int descriptor, std::string_view bytes);

/// Names this program's bytes even after an update has replaced its file.
inline constexpr const char* runningProgram = "/proc/self/exe";

} // namespace lumvane::runtime::Files
