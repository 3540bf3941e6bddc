#pragma once

#include "runtime/Descriptor.h"

#include <array>
#include <filesystem>
#include <span>

/// Unix sockets that only their user can reach, at paths of any length.
namespace lumvane::runtime::LocalSocket {

/// Takes the place of a socket left at `path`.
Descriptor listen(const std::filesystem::path& path);
/// None when nobody listens there.
Descriptor connect(const std::filesystem::path& path);
bool peerIsThisUser(const Descriptor& socket);
std::pair<Descriptor, Descriptor> pair();

/// A standard input and output on their way to another process.
using StreamPair = std::array<Descriptor, 2>;
/// Sends one byte, and this process's standard input and output with it.
bool sendStandardStreams(const Descriptor& socket, char byte);
/// Like read(), and fills `streams` when they came with the bytes.
ssize_t receive(int socket, std::span<char> buffer, StreamPair& streams);

} // namespace lumvane::runtime::LocalSocket
