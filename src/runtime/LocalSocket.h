#pragma once

#include "runtime/Descriptor.h"

#include <filesystem>

/// Unix sockets that only their user can reach, at paths of any length.
namespace lumvane::runtime::LocalSocket {

/// Takes the place of a socket left at `path`.
Descriptor listen(const std::filesystem::path& path);
/// None when nobody listens there.
Descriptor connect(const std::filesystem::path& path);
bool peerIsThisUser(const Descriptor& socket);
std::pair<Descriptor, Descriptor> pair();

} // namespace lumvane::runtime::LocalSocket
